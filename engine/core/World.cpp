/*
 * Owns the scene objects and drives their components from creation to removal. createObject,
 * instantiate and clone build a tree, hand its memory to objects_ and end in goLive, which runs
 * the creation hooks. createComponent files each created component in raw-pointer lists that the
 * frame passes and lookups walk. Destruction has two steps: destroy only sets flags, and
 * removeMarked later runs the closing hooks, takes the pointers out of those lists and then frees
 * the memory. Hooks may create, destroy or switch things off midway, so loops over the shared
 * lists go by index and test the flags again at each step.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

// Tearing down here, before any member is destroyed, lets onDisable and onDestroy still call into
// a whole World. The Engine's timers and sequences must still exist too, since finishComponent
// uses both.
World::~World() { destroyAll(); }

// ---- creation ------------------------------------------------------------------------------------------------

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    // A child takes its parent's handle rather than the current scene's, so an object made under a
    // kept-alive parent (handle 0) gets 0 as well.
    o->sceneHandle_ = parent ? parent->sceneHandle_ : currentScene_;
    objects_.push_back(std::move(owned));
    if (parent) {
        parent->appendChild(*o);
    } else {
        rootOrder_.push_back(o);
    }
    // The parent link must be in place first: goLive reads the parent's activeInHierarchy_ to work
    // out the new object's own.
    goLive({o});
    return o;
}

SceneObject* World::instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    if (!t) {
        Log::error("instantiate: the template is absent" + (t.path.empty() ? std::string() : " ('" + t.path + "')"));
        return nullptr;
    }
    return instantiate(*t, &position, &rotation, parent);
}

SceneObject* World::instantiate(const Template& t, SceneObject* parent) {
    if (!t) {
        Log::error("instantiate: the template is absent" + (t.path.empty() ? std::string() : " ('" + t.path + "')"));
        return nullptr;
    }
    return instantiate(*t, nullptr, nullptr, parent);
}

// Both template overloads end here. A null position or rotation keeps the placement stored in the
// template. No hook runs until goLive, when every reference is resolved and the root is placed.
SceneObject* World::instantiate(const Prefab& p, const Vec3* position, const Quat* rotation, SceneObject* parent) {
    ReadContext ctx(p.file);
    SceneLoader::Built built;
    int handle = parent ? parent->sceneHandle_ : currentScene_;
    SceneObject* root = SceneLoader::buildObject(*this, p.root, nullptr, ctx, built, handle);
    if (root) {
        SceneLoader::rebase(ctx, root);
        SceneLoader::resolve(*this, ctx, {});
    }
    // On failure the built objects have not been adopted, so they are freed with the local `built`
    // on return and never reach objects_ or rootOrder_.
    if (!root || ctx.failed()) {
        Log::error("instantiate '" + p.path + "' failed:\n  " + ctx.errorText());
        return nullptr;
    }
    if (position) root->transform().setLocalPosition(*position);
    if (rotation) root->transform().setLocalRotation(*rotation);
    adopt(built.objects);
    if (parent) {
        parent->appendChild(*root);
        // The given placement is in world space, so it is set again once the parent is known. With
        // a plain parent at x = 10 and a position of x = 3, the local value set above would put
        // the root at 13; this brings it back to 3.
        if (position) root->transform().setPosition(*position);
        if (rotation) root->transform().setRotation(*rotation);
    } else {
        rootOrder_.push_back(root);
    }
    goLive({root});
    return root;
}

// Works in two passes over one remap table: the first makes every object and component, the second
// copies the fields. A field that points to something later in the tree can then already find its
// copy. The copies stay out of objects_ and run no hooks until all fields are filled in.
SceneObject* World::clone(SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    CopyContext ctx;
    std::vector<std::unique_ptr<SceneObject>> made;
    // First the objects and empty components, so references anywhere in the tree can be remapped.
    std::function<SceneObject*(SceneObject&, SceneObject*)> build = [&](SceneObject& src, SceneObject* dstParent) {
        auto owned = std::make_unique<SceneObject>(*this, src.name());
        SceneObject* o = owned.get();
        o->activeSelf_ = src.activeSelf_;
        o->layer_ = src.layer_;
        o->sceneHandle_ = parent ? parent->sceneHandle_ : currentScene_;
        o->transform_.setLocalPosition(src.transform_.localPosition());
        o->transform_.setLocalRotation(src.transform_.localRotation());
        o->transform_.setLocalScale(src.transform_.localScale());
        ctx.remap.push_back({&src, o});
        made.push_back(std::move(owned));
        if (dstParent) {
            dstParent->appendChild(*o);
        }
        for (auto& c : src.components_) {
            // A class without a create function cannot be copied, so the clone simply lacks that
            // component. It gets no remap entry either.
            const ClassInfo& info = c->classInfo();
            if (!info.create) continue;
            auto copy = info.create();
            copy->object_ = o;
            copy->enabled_ = c->enabled_;
            ctx.remap.push_back({c.get(), copy.get()});
            o->pushComponent(std::move(copy));
        }
        for (auto* ch : src.children_) build(*ch, o);
        return o;
    };
    SceneObject* root = build(original, nullptr);
    for (auto& [from, to] : ctx.remap) {
        // The table holds objects as well as components. Only components have described fields to
        // copy; the objects' own values were set during the build.
        auto* src = dynamic_cast<const Component*>(from);
        if (!src) continue;
        auto* dst = static_cast<Component*>(to);
        const ClassInfo& info = src->classInfo();
        for (auto& f : info.fields)
            if (!f.isStatic) f.copy(info.self(dst), info.selfConst(src), ctx);
    }
    root->transform_.setLocalPosition(position);
    root->transform_.setLocalRotation(rotation);
    adopt(made);
    if (parent) {
        parent->appendChild(*root);
        root->transform_.setPosition(position);
        root->transform_.setRotation(rotation);
    } else {
        rootOrder_.push_back(root);
    }
    goLive({root});
    return root;
}

// Only the owning pointers move, not the objects, so raw pointers taken during the build stay
// valid afterwards.
void World::adopt(std::vector<std::unique_ptr<SceneObject>>& built) {
    for (auto& o : built) objects_.push_back(std::move(o));
    built.clear();
}

// Runs in three passes: mark the whole tree live, work out every active flag, then call the hooks.
// A hook on the first object can thus look at any other object of the tree and find its flags
// settled.
void World::goLive(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> order;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        o->live_ = true;
        order.push_back(o);
        for (auto* c : o->children_) collect(c);
    };
    for (auto* r : roots) collect(r);
    for (auto* o : order) {
        // The list has parents before children, so the parent's flag is already up to date here.
        // With an inactive root, a child whose own activeSelf_ is true still comes out inactive.
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->activeInHierarchy_ = parentActive && o->activeSelf_;
    }
    for (auto* o : order) {
        // Tested again for each object because an earlier hook may have destroyed it or switched
        // it off. Components on inactive objects stay uncreated until onActivated reaches them.
        if (!o->activeInHierarchy_ || o->marked_) continue;
        // Components added during a creation hook are created by attach(); walk by index.
        for (size_t i = 0; i < o->components_.size() && !o->marked_; ++i) {
            Component* c = o->components_[i].get();
            if (!c->created_) createComponent(c);
        }
    }
}

void World::createComponent(Component* c) {
    if (c->created_ || c->removed_) return;
    // Set before any hook runs, so a nested call for the same component returns at once. The
    // component is also listed before onCreate, so lookups made inside that hook can find it.
    c->created_ = true;
    c->order_ = nextOrder_++;
    changed();
    components_.push_back(c);
    // A class without a description of its own shares its base's, whose hooks it may not stop at.
    const ClassInfo& info = c->classInfo();
    const uint8_t hooks = info.type && *info.type == typeid(*c) ? info.frameHooks : kEveryFrameHook;
    if (hooks & kUpdateHook) updaters_.push_back(c);
    if (hooks & kLateUpdateHook) lateUpdaters_.push_back(c);
    // The map stores a position in classes_, not a pointer, since classes_ may reallocate as it
    // grows. The size taken before the append is the index of the new entry: with 3 classes known,
    // a fourth gets slot 3.
    auto [slot, fresh] = classIndex_.try_emplace(std::type_index(typeid(*c)), static_cast<uint32_t>(classes_.size()));
    if (fresh) classes_.emplace_back();
    classes_[slot->second].items.push_back(c);
    c->onCreate();
    // onCreate may have destroyed the component or its object, in which case onEnable must not
    // follow.
    if (c->object_->marked_ || c->removed_) return;
    if (c->enabled_ && c->object_->activeInHierarchy_) enableComponent(c);
}

void World::enableComponent(Component* c) {
    if (c->enabledCalled_) return;
    // enabledCalled_ records that onEnable ran without a matching onDisable. Setting it before the
    // hook keeps the two strictly paired, even if the hook switches the component off and on
    // again.
    c->enabledCalled_ = true;
    c->onEnable();
    if (!c->started_) queueStart(c);
}

void World::disableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->onDisable();
}

void World::queueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    // Held as a Ref, not a raw pointer, because the component may be freed before the start pass;
    // runStartPass skips entries that have become null.
    startQueue_.push_back(Ref<Component>(c));
}

void World::onActivated(SceneObject* o) {
    changed();
    if (o->marked_) return;
    for (size_t i = 0; i < o->components_.size() && !o->marked_; ++i) {
        Component* c = o->components_[i].get();
        if (!o->activeInHierarchy_) return;  // a hook switched it off again
        // The first activation creates the component, which also enables it; later ones only
        // enable it again.
        if (!c->created_) createComponent(c);
        else if (c->enabled_ && !c->removed_) enableComponent(c);
    }
}

void World::onDeactivated(SceneObject* o) {
    changed();
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->created_) continue;
        // Sequences stop whenever the object is switched off, before onDisable runs. Timers are
        // left alone here and are cancelled only in finishComponent.
        engine_.sequences().stopOwnedBy(c);
        disableComponent(c);
    }
}

void World::onReparented(SceneObject* o) {
    // Keeps rootOrder_ listing parentless objects once each. An object that becomes a root goes to
    // the end, and one that already was a root keeps its place.
    auto it = std::find(rootOrder_.begin(), rootOrder_.end(), o);
    if (o->parent_ && it != rootOrder_.end()) rootOrder_.erase(it);
    else if (!o->parent_ && it == rootOrder_.end()) rootOrder_.push_back(o);
}

// ---- destruction ---------------------------------------------------------------------------------------------

void World::markTree(SceneObject* o) {
    // A second destroy of the same object ends here, so it enters markedObjects_ only once and its
    // hooks are not queued twice.
    if (o->marked_) return;
    changed();
    o->marked_ = true;
    markedObjects_.push_back(o);
    for (auto* c : o->children_) markTree(c);
}

void World::destroy(SceneObject* object) {
    if (!object) return;
    markTree(object);
}

void World::destroy(Component* component) {
    if (!component || component->removed_) return;
    // The flag alone hides the component from lookups and frame passes at once. The pointer stays
    // valid until removeMarked, so a component may destroy itself inside its own hook.
    component->removed_ = true;
    changed();
    markedComponents_.push_back(component);
}

void World::keepAlive(SceneObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::warning("keepAlive: '" + object->path() + "' is not a root object; it is moved to the root");
        object->setParent(nullptr, true);
    }
    std::function<void(SceneObject*)> mark = [&](SceneObject* o) {
        // Handle 0 belongs to no scene: 1 is the untitled one and beginScene counts up from 2, so
        // destroying a scene by its handle passes these objects by.
        o->sceneHandle_ = 0;
        for (auto* c : o->children_) mark(c);
    };
    mark(object);
}

void World::finishComponent(Component* c) {
    engine_.timers().cancelAll(c);
    engine_.sequences().stopOwnedBy(c);
    // A component that was never created gets neither onDisable nor onDestroy, but its timers and
    // sequences are still ended.
    if (c->created_) {
        disableComponent(c);
        c->onDestroy();
    }
}

void World::removeObjects(const std::vector<SceneObject*>& doomed) {
    // Hooks first, on every doomed object (they may still read each other), then the memory.
    for (auto* o : doomed)
        for (size_t i = 0; i < o->components_.size(); ++i) finishComponent(o->components_[i].get());
    std::vector<Component*> gone;
    if (!doomed.empty()) SceneObject::childrenChanged();
    for (auto* o : doomed) {
        // Unlinking is needed only where the parent survives; a marked parent takes its child list
        // with it.
        if (o->parent_ && !o->parent_->marked_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
        for (auto& c : o->components_)
            if (c->created_) gone.push_back(c.get());
    }
    // Must come before objects_ is trimmed: dropComponents reads the dynamic type of each
    // component, which needs it still alive.
    dropComponents(gone);
    std::vector<SceneObject*> sorted(doomed.begin(), doomed.end());
    std::sort(sorted.begin(), sorted.end());
    rootOrder_.erase(std::remove_if(rootOrder_.begin(), rootOrder_.end(),
                                    [&](SceneObject* r) { return std::binary_search(sorted.begin(), sorted.end(), r); }),
                     rootOrder_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<SceneObject>& u) {
                                      return std::binary_search(sorted.begin(), sorted.end(), u.get());
                                  }),
                   objects_.end());
    changed();
}

void World::dropComponents(std::vector<Component*>& doomed) {
    if (doomed.empty()) return;
    // Sorting by address allows a binary search per entry. The lists themselves keep their
    // creation order, because remove_if does not reorder what stays.
    std::sort(doomed.begin(), doomed.end());
    auto gone = [&](Component* c) { return std::binary_search(doomed.begin(), doomed.end(), c); };
    auto drop = [&](std::vector<Component*>& v) { v.erase(std::remove_if(v.begin(), v.end(), gone), v.end()); };
    drop(components_);
    drop(updaters_);
    drop(lateUpdaters_);
    uint32_t last = UINT32_MAX;
    for (Component* c : doomed) {
        auto it = classIndex_.find(std::type_index(typeid(*c)));
        // One pass over a class list removes all its doomed components, so a neighbour of the same
        // class is skipped. Slots 2, 2, 5 filter list 2 once and list 5 once.
        if (it == classIndex_.end() || it->second == last) continue;
        last = it->second;
        drop(classes_[it->second].items);
    }
}

// Each round takes the lists out before calling hooks, so whatever those hooks destroy lands in
// fresh lists for the next round. After 64 rounds the rest stays marked for a later call.
void World::removeMarked() {
    // Hooks may destroy more; keep going until nothing is marked.
    for (int round = 0; round < 64 && (!markedObjects_.empty() || !markedComponents_.empty()); ++round) {
        auto comps = std::move(markedComponents_);
        markedComponents_.clear();
        for (Component* c : comps) {
            if (c->object_->marked_) continue;  // goes with its object
            finishComponent(c);
        }
        std::vector<Component*> gone;
        for (Component* c : comps)
            if (!c->object_->marked_ && c->created_) gone.push_back(c);
        dropComponents(gone);
        for (Component* c : comps) {
            if (c->object_->marked_) continue;
            c->object_->eraseComponent(c);
        }
        auto objs = std::move(markedObjects_);
        markedObjects_.clear();
        if (!objs.empty()) removeObjects(objs);
    }
}

// Goes by the root's handle: its whole tree is destroyed, whatever handles the children carry.
// Anything marked earlier, from any scene, is removed in the same call.
void World::destroySceneNow(int sceneHandle) {
    for (auto& o : objects_)
        if (o->sceneHandle_ == sceneHandle && !o->parent_) markTree(o.get());
    // Objects of that scene parented under kept-alive ones stay with their parent.
    removeMarked();
}

void World::destroyAll() {
    for (auto& o : objects_)
        if (!o->parent_) markTree(o.get());
    removeMarked();
    objects_.clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    // The entries are emptied but kept, since classIndex_ and classVerdicts_ refer to them by
    // position.
    for (auto& k : classes_) k.items.clear();
    rootOrder_.clear();
    startQueue_.clear();
}

// ---- frame passes --------------------------------------------------------------------------------------------

void World::runStartPass() {
    // Components created by a start join the queue and start in this same pass, after all earlier ones.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the checks below, so a component skipped for being inactive can be queued
        // again by its next enableComponent.
        c->startQueued_ = false;
        if (c->started_ || c->removed_ || c->object_->marked_) continue;
        if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;  // starts when next enabled
        c->started_ = true;
        c->onStart();
    }
    startQueue_.clear();
}

void World::update() {
    // Hooks may append to the list while it is walked. A component created that way is reached in
    // this pass but skipped, because started_ is still false until the start pass.
    for (size_t i = 0; i < updaters_.size(); ++i) {
        // Each is a cold line of its own, and so is its object's: both are asked for a few places ahead.
        if (i + 8 < updaters_.size()) prefetch(updaters_[i + 8], &updaters_[i + 8]->removed_);
        // The component is fetched first because its object_ must be read to find the object.
        // Entry 12 is asked for at i = 4, its object at i = 8, and it runs at i = 12.
        if (i + 4 < updaters_.size()) prefetch(&updaters_[i + 4]->object_->marked_);
        Component* c = updaters_[i];
        if (c->started_ && c->enabledCalled_ && !c->removed_ && !c->object_->marked_) c->onUpdate();
    }
}

void World::lateUpdate() {
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabledCalled_ && !c->removed_ && !c->object_->marked_) c->onLateUpdate();
    }
}

void World::sendApplicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // started_ is not asked for, so a component that is enabled but still waiting for onStart
        // also hears of the pause.
        if (c && c->enabledCalled_ && !c->removed_) c->onApplicationPause(paused);
    }
}

// ---- lookups -------------------------------------------------------------------------------------------------

SceneObject* World::findObject(std::string_view nameOrPath) const {
    // A path, or a root's own step with its place among roots of one name ("Canvas#2").
    const bool path = nameOrPath.find('/') != std::string_view::npos;
    // Text with a slash is only ever a path. Text with just a '#' falls back to the name search,
    // so an object literally named "Canvas#2" can still be found when no root matches that step.
    if (path || nameOrPath.find('#') != std::string_view::npos) {
        std::vector<SceneObject*> live;
        for (auto* r : rootOrder_)
            if (!r->marked_) live.push_back(r);
        SceneObject* found = SceneLoader::findByPath(live, nameOrPath);
        if (found || path) return found;
    }
    // Active objects only: a hidden object is not found by name.
    for (auto& o : objects_)
        if (!o->marked_ && o->live_ && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
}

// Returns a copy, so the caller may create or destroy roots while walking it; rootList gives the
// live list instead.
std::vector<SceneObject*> World::roots() const { return rootOrder_; }

}  // namespace engine
