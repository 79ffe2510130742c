/*
 * Keeps a tree of named objects, with their active state and components, in step with the world.
 * setParent() edits the parent link and the sibling lists, and moves the shared epochs so that
 * kept poses and child lookups are worked out again. Active state flows downwards through
 * refreshActive(), which reports real changes to the world. path() writes steps in the form that
 * pick() reads, and find() walks them one level at a time.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// transform_ is built first and receives an object that is still under construction; that works
// because Transform only stores the reference.
SceneObject::SceneObject(World& world, std::string name) : transform_(*this), world_(world), name_(std::move(name)) {}

// Defined here because deleting the unique_ptr components needs the full Component type, which the
// header only declares.
SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    refreshActive(parentActive);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk, since nothing below can change either. A child with
    // activeSelf_ false stays false when its parent wakes, so its subtree is not visited.
    if (now == activeInHierarchy_) return;
    // Set before the world is told, so that code run from the notification already reads the new
    // state.
    activeInHierarchy_ = now;
    if (now) world_.onActivated(this);
    else world_.onDeactivated(this);
    // The size is read again on each round, so the list may grow during the walk.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle would make the upward loops in root(), path() and isDescendantOf() run forever.
    if (parent && (parent == this || parent->isDescendantOf(this))) {
        Log::error("cannot parent '" + path() + "' under its own descendant");
        return;
    }
    // The world pose has to be read while parent_ is still the old one; afterwards it would be
    // computed against the new chain.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    // Without this, position() could still return the value kept under the old parent.
    Transform::hierarchyChanged();
    childrenChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        sceneHandle_ = parent_->sceneHandle_;
    }
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. Where the
        // parent's axis is 0, the world value is used undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    } else {
        transform_.setLocalPosition(transform_.localPosition());  // bumps the version: the world pose moved
    }
    world_.onReparented(this);
    // The new parent may be active where the old one was not, or the reverse; a root counts as
    // having an active parent.
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        // Empty and "." segments stay on the current object, so "a//b", "./a/b" and "a/b/" are
        // accepted, and an empty path returns this object. A failed step makes cur null and ends
        // the loop.
        if (!seg.empty() && seg != ".") cur = pick(cur->children_, seg);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::pick(const std::vector<SceneObject*>& siblings, std::string_view segment) {
    // Exact names win, so an object literally named "Unu#2" is found before the second Unu.
    for (auto* s : siblings)
        if (s->name_ == segment) return s;
    size_t hash = segment.rfind('#');
    // At most six digits may follow the '#', which keeps k at 999999 or less and clear of int
    // overflow.
    if (hash == std::string_view::npos || hash + 1 == segment.size() || segment.size() - hash > 7) return nullptr;
    int k = 0;
    for (char c : segment.substr(hash + 1)) {
        if (c < '0' || c > '9') return nullptr;
        k = k * 10 + (c - '0');
    }
    std::string_view name = segment.substr(0, hash);
    // For "Unu#2", k starts at 2; the first Unu lowers it to 1 and the second to 0, which is the
    // match. "Unu#0" goes straight to -1 and finds nothing.
    for (auto* s : siblings)
        if (s->name_ == name && --k == 0) return s;
    return nullptr;
}

std::string SceneObject::path() const {
    // Siblings: the parent's children, or the live roots (as lookups from the world see them).
    auto step = [](const SceneObject* o) {
        const std::vector<SceneObject*>& siblings = o->parent_ ? o->parent_->children_ : o->world_.rootList();
        int place = 0, seen = 0;
        for (auto* s : siblings) {
            // Roots marked for destruction don't take a place, except o itself. An object absent
            // from the list keeps place 0 and gets its plain name.
            if (s->name_ != o->name_ || (!o->parent_ && s->marked_ && s != o)) continue;
            ++seen;
            if (s == o) place = seen;
        }
        return place > 1 ? o->name_ + "#" + std::to_string(place) : o->name_;
    };
    std::string p = step(this);
    for (const SceneObject* o = parent_; o; o = o->parent_) p = step(o) + "/" + p;
    return p;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

void SceneObject::pushComponent(std::unique_ptr<Component> c) {
    // The class is read before the move empties c. Both lists grow together, because
    // componentOfClass() uses an index from one in the other.
    componentClasses_.push_back(&c->classInfo());
    components_.push_back(std::move(c));
    componentsChanged();
}

void SceneObject::eraseComponent(const Component* c) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) {
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
            componentClasses_.erase(componentClasses_.begin() + static_cast<std::ptrdiff_t>(i));
            componentsChanged();
            return;
        }
}

Component* SceneObject::componentOfClass(const ClassInfo& info) const {
    for (size_t i = 0; i < componentClasses_.size(); ++i)
        if (componentClasses_[i]->isA(info)) return components_[i].get();
    return nullptr;
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the world can create the component, which may need its object by
    // then.
    raw->object_ = this;
    pushComponent(std::move(c));
    // On an object that is not live, is inactive or is marked, the component is only stored.
    if (live_ && activeInHierarchy_ && !marked_) world_.createComponent(raw);
    return raw;
}

}  // namespace engine
