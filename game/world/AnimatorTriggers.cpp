/*
 * Collects animation controllers from an object and one level of children, and sets a named
 * trigger on the whole collection.
 */
#include "game/world/AnimatorTriggers.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game::animator_triggers {

Controllers gatherOwnAndChildren(const engine::SceneObject& object) {
    Controllers out;
    if (auto* own = object.getComponent<engine::AnimationController>()) out.emplace_back(own);
    // Grandchildren are not searched, and a child without a controller leaves no gap in the list.
    for (auto* child : object.children())
        if (auto* c = child->getComponent<engine::AnimationController>()) out.emplace_back(c);
    return out;
}

void fireOnAll(const Controllers& controllers, const std::string& trigger, const engine::SceneObject& owner,
               const char* className) {
    if (controllers.empty()) {
        engine::Log::warning(std::string(className) + " on '" + owner.path() +
                             "': neither the object nor its direct children carry an animation controller.");
        return;
    }
    // An entry whose controller is gone is skipped; a list of such entries still counts as
    // non-empty and gives no warning.
    for (auto& c : controllers)
        if (c) c->SetTrigger(trigger);
}

}  // namespace game::animator_triggers
