#pragma once
// What the object animation components share: the controllers on an object and its direct children, and firing
// one trigger on all of them.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine

namespace game::animator_triggers {

using Controllers = std::vector<engine::Ref<engine::AnimationController>>;

// The object's own controller, then each direct child's (active or not), in child order.
Controllers gatherOwnAndChildren(const engine::SceneObject& object);
// Sets `trigger` on each controller in order; with none, warns that `owner` carries no controller.
void fireOnAll(const Controllers& controllers, const std::string& trigger, const engine::SceneObject& owner,
               const char* className);

}  // namespace game::animator_triggers
