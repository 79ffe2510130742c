#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"

namespace engine {

class ClassInfo;
class Component;
class World;

class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) {
        name_ = std::move(n);
        childrenChanged();
    }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs onCreate (first time) and onEnable, or onDisable, on the subtree's components.
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world pose by default, as moving an object under a new parent does.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    bool isDescendantOf(const SceneObject* ancestor) const;
    SceneObject* root();

    // A direct child by name, or a descendant by a path "a/b/c" (first match at each level).
    SceneObject* child(std::string_view name) const;
    // For a caller asking every frame: what child(name) found, kept while no object anywhere gained, lost or
    // renamed a child. One memo per name.
    struct ChildMemo {
        const SceneObject* parent = nullptr;
        uint64_t epoch = 0;
        SceneObject* found = nullptr;
    };
    SceneObject* child(std::string_view name, ChildMemo& memo) const {
        if (memo.parent != this || memo.epoch != childrenEpoch_) memo = {this, childrenEpoch_, child(name)};
        return memo.found;
    }
    SceneObject* find(std::string_view path) const;
    // Moves whenever any object gains, loses or renames a child: what was read of children lists holds while it
    // stands still.
    static uint64_t childrenEpoch() { return childrenEpoch_; }
    // Asks for the lines a pose write reads and writes: the local pose, its version and the parent.
    void prefetchPose() const { prefetch(&transform_.localPosition_, &parent_); }
    // Path from the root of its tree, names joined with '/'. Where siblings share a name, the second and later
    // carry their place among them ("Container/Unu#2"); the first carries none, so its path stays as it was.
    std::string path() const;
    // One step of a path among `siblings`: an exact name first, else "Name#k", the k-th called Name (from 1).
    static SceneObject* pick(const std::vector<SceneObject*>& siblings, std::string_view segment);

    bool isMarkedForDestroy() const { return marked_; }
    // Which scene owns it; 0 for objects kept alive across loads.
    int sceneHandle() const { return sceneHandle_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed (never 0).
    uint32_t componentsVersion() const { return componentsVersion_; }
    // The first component of class `info` or of a class described as derived from it. Reads the classes kept
    // beside the list, not the components themselves: the per-frame walks over many pieces stay in few lines.
    Component* componentOfClass(const ClassInfo& info) const;
    // The first component of exactly that class: for a class nothing derives from, the same answer sooner.
    Component* componentOfExactClass(const ClassInfo& info) const {
        for (size_t i = 0; i < componentClasses_.size(); ++i)
            if (componentClasses_[i] == &info) return components_[i].get();
        return nullptr;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then depth-first; objects inactive in the hierarchy are skipped unless asked for.
    // Disabled components are included.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Adds a component now; it is created (and enabled) at once if the object is active.
    template <class T>
    T* addComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c);

private:
    friend class World;
    friend class SceneLoader;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* c : children_) c->template collect<T>(out, includeInactive);
    }
    Component* attach(std::unique_ptr<Component> c);
    // The only ways the list changes, so the classes beside it stay in step.
    void pushComponent(std::unique_ptr<Component> c);
    void eraseComponent(const Component* c);
    void componentsChanged() {
        if (++componentsVersion_ == 0) componentsVersion_ = 1;
    }
    // Every change of any children_ list, or of a name, calls this.
    static void childrenChanged() { ++childrenEpoch_; }
    // A new object, not yet anywhere in the hierarchy, becomes the last child.
    void appendChild(SceneObject& child) {
        child.parent_ = this;
        Transform::hierarchyChanged();
        childrenChanged();
        children_.push_back(&child);
    }
    static inline uint64_t childrenEpoch_ = 1;
    void refreshActive(bool parentActive);

    // What the per-step walks read comes first and together: the pose and its version, the parent (a chain's
    // version is summed up it), the flags and the lists. The name and the world come last.
    Transform transform_;
    SceneObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in the world under active parents
    bool marked_ = false;
    bool live_ = false;  // lifecycle has begun (built and placed); before that activation changes only flags
    uint32_t componentsVersion_ = 1;  // beside the flags and the lists: contact delivery reads them together
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<const ClassInfo*> componentClasses_;  // components_[i]'s class at i
    std::vector<SceneObject*> children_;
    World& world_;
    std::string name_;
    int layer_ = 0;
    int sceneHandle_ = 0;
};

}  // namespace engine
