#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"

namespace engine {

class Engine;

// What findAll answers: the components of a type in creation order, shared with the world's cache.
template <class T>
class FoundList {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        iterator() = default;
        explicit iterator(void* const* p) : p_(p) {}
        T* operator*() const { return static_cast<T*>(*p_); }
        T* operator[](difference_type n) const { return static_cast<T*>(p_[n]); }
        iterator& operator++() { ++p_; return *this; }
        iterator operator++(int) { iterator t = *this; ++p_; return t; }
        iterator& operator--() { --p_; return *this; }
        iterator operator--(int) { iterator t = *this; --p_; return t; }
        iterator& operator+=(difference_type n) { p_ += n; return *this; }
        iterator& operator-=(difference_type n) { p_ -= n; return *this; }
        iterator operator+(difference_type n) const { return iterator(p_ + n); }
        friend iterator operator+(difference_type n, iterator i) { return i + n; }
        iterator operator-(difference_type n) const { return iterator(p_ - n); }
        difference_type operator-(const iterator& o) const { return p_ - o.p_; }
        auto operator<=>(const iterator&) const = default;

    private:
        void* const* p_ = nullptr;
    };

    FoundList() = default;
    explicit FoundList(std::shared_ptr<const std::vector<void*>> items) : items_(std::move(items)) {}
    size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }
    T* front() const { return (*this)[0]; }
    iterator begin() const { return iterator(items_ ? items_->data() : nullptr); }
    iterator end() const { return iterator(items_ ? items_->data() + items_->size() : nullptr); }
    std::vector<T*> toVector() const { return {begin(), end()}; }
    operator std::vector<T*>() const { return toVector(); }

private:
    std::shared_ptr<const std::vector<void*>> items_;
};

// Owns every object, runs their lifecycle and answers lookups.
class World {
public:
    explicit World(Engine& engine) : engine_(engine) {}
    ~World();

    Engine& engine() const { return engine_; }

    // A new empty, active object (created at once, in the active scene unless a parent says otherwise).
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Builds the template's tree; onCreate (and onEnable where active) of every new component runs inside the call.
    // References inside the template point into the copy. Null (with a logged error) when the template is absent.
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Prefab& p, const Vec3* position, const Quat* rotation, SceneObject* parent);
    // Copies a live object's tree, redirecting references inside it into the copy.
    SceneObject* clone(SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

    // Marks now; removal (onDisable, onDestroy, timers, sequences) happens at the end of the frame.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // Moves the object's tree out of its scene: it lives on across scene loads.
    void keepAlive(SceneObject* object);

    template <class T>
    T* findFirst(bool includeInactive = false) const {
        // The earliest created among the first visible one of each class that is a T.
        const std::vector<int8_t>& isT = classesThatAre<T>();
        Component* best = nullptr;
        for (size_t k = 0; k < classes_.size(); ++k) {
            if (!isT[k]) continue;
            for (Component* c : classes_[k].items)
                if (visible(c, includeInactive)) {
                    if (!best || c->order_ < best->order_) best = c;
                    break;
                }
        }
        if (best) return as<T>(best);
        if (includeInactive) return findFirstUncreated<T>();
        return nullptr;
    }
    // Answers from a cache while no component was created or removed and no object changed activation, so modules
    // may look their components up every frame without allocating. The list keeps its items while held, even if
    // the world changes meanwhile.
    template <class T>
    FoundList<T> findAll(bool includeInactive = false) const {
        auto& entry = findCache_[std::make_pair(std::type_index(typeid(T)), includeInactive)];
        if (entry.generation != generation_ || !entry.items) {
            auto fresh = findAllUncached<T>(includeInactive);
            entry.items = std::make_shared<const std::vector<void*>>(fresh.begin(), fresh.end());
            entry.generation = generation_;
        }
        return FoundList<T>(entry.items);
    }
    template <class T>
    std::vector<T*> findAllUncached(bool includeInactive = false) const {
        // The lists of the classes that are a T, merged back into creation order.
        const std::vector<int8_t>& isT = classesThatAre<T>();
        std::vector<Component*> created;
        size_t lists = 0;
        for (size_t k = 0; k < classes_.size(); ++k) {
            if (!isT[k]) continue;
            const size_t before = created.size();
            for (Component* c : classes_[k].items)
                if (visible(c, includeInactive)) created.push_back(c);
            if (created.size() > before) ++lists;
        }
        if (lists > 1)
            std::sort(created.begin(), created.end(),
                      [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        std::vector<T*> out;
        out.reserve(created.size());
        for (Component* c : created) out.push_back(as<T>(c));
        if (includeInactive)
            for (auto& o : objects_)
                if (!o->marked_ && o->live_)
                    for (auto& c : o->components_)
                        if (!c->created_)
                            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // By name (the first active one) or by path from a root ("Canvas/Panel/Button").
    SceneObject* findObject(std::string_view nameOrPath) const;
    std::vector<SceneObject*> roots() const;
    const std::vector<SceneObject*>& rootList() const { return rootOrder_; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }

    // True while some object is marked for destruction and not yet removed.
    bool anyMarked() const { return !markedObjects_.empty(); }

    // Frame passes.
    void runStartPass();
    void update();
    void lateUpdate();
    void removeMarked();
    void sendApplicationPause(bool paused);

    // Scene support.
    int currentScene() const { return currentScene_; }
    int beginScene() { return currentScene_ = ++sceneCounter_; }
    void restoreScene(int handle) { currentScene_ = handle; }
    void addRoots(const std::vector<SceneObject*>& roots) { rootOrder_.insert(rootOrder_.end(), roots.begin(), roots.end()); }
    void destroySceneNow(int sceneHandle);
    // Takes ownership of objects built but not yet live (a scene or a template copy).
    void adopt(std::vector<std::unique_ptr<SceneObject>>& built);
    // Runs creation for a built tree: onCreate/onEnable on active components, depth-first.
    void goLive(const std::vector<SceneObject*>& roots);
    void destroyAll();

    // Internal lifecycle (SceneObject and Component call these).
    void createComponent(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void onActivated(SceneObject* o);
    void onDeactivated(SceneObject* o);
    void queueStart(Component* c);
    void onReparented(SceneObject* o);

private:
    bool visible(const Component* c, bool includeInactive) const {
        const SceneObject& o = *c->object_;
        return !o.marked_ && !c->removed_ && (includeInactive || o.activeInHierarchy_);
    }
    template <class T>
    T* findFirstUncreated() const {
        for (auto& o : objects_)
            if (!o->marked_ && o->live_)
                for (auto& c : o->components_)
                    if (!c->created_)
                        if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    void changed() { ++generation_; }
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    // Per class of created components (by dynamic type), whether it is a T; worked out once per class from one of
    // its components, so a lookup walks the lists of the matching classes only.
    template <class T>
    const std::vector<int8_t>& classesThatAre() const {
        std::vector<int8_t>& isT = classVerdicts_[std::type_index(typeid(T))];
        if (isT.size() < classes_.size()) isT.resize(classes_.size(), -1);
        for (size_t k = 0; k < classes_.size(); ++k)
            if (isT[k] < 0 && !classes_[k].items.empty())
                isT[k] = dynamic_cast<T*>(classes_[k].items.front()) != nullptr;
        return isT;
    }
    void dropComponents(std::vector<Component*>& doomed);
    void markTree(SceneObject* o);
    void removeObjects(const std::vector<SceneObject*>& doomed);
    void finishComponent(Component* c);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> rootOrder_;
    std::vector<Component*> components_;  // created components in creation order
    // The created components whose class has onUpdate or onLateUpdate, in creation order: the frame passes walk
    // these and never touch the rest.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    struct ClassList {
        std::vector<Component*> items;  // created, in creation order
    };
    std::vector<ClassList> classes_;
    std::unordered_map<std::type_index, uint32_t> classIndex_;
    // Per looked-up type, per class: 1 when that class is one, 0 when not, -1 not known yet (no component seen).
    mutable std::unordered_map<std::type_index, std::vector<int8_t>> classVerdicts_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<SceneObject*> markedObjects_;
    std::vector<Component*> markedComponents_;
    uint64_t nextOrder_ = 0;
    int currentScene_ = 1;  // objects made before any scene load belong to an untitled scene
    int sceneCounter_ = 1;
    uint64_t generation_ = 1;
    struct FindCache {
        uint64_t generation = 0;
        std::shared_ptr<const std::vector<void*>> items;
    };
    struct KeyHash {
        size_t operator()(const std::pair<std::type_index, bool>& k) const { return k.first.hash_code() * 2 + k.second; }
    };
    mutable std::unordered_map<std::pair<std::type_index, bool>, FindCache, KeyHash> findCache_;
};

}  // namespace engine
