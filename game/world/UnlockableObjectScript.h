#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationGraph.h"
#include "engine/core/Component.h"

namespace engine {
class AnimationController;
}

namespace game {

// Turns the moments of a reveal into animation triggers on the object's controllers.
class UnlockableObjectScript : public engine::Component {
    MD_COMPONENT(UnlockableObjectScript)
public:
    void onCreate() override;

    void OnUnlocked();
    void Unlocking();
    void BackToIdle();
    void Active();
    void Moving();

private:
    void SetTriggerIfExists(const std::string& triggerName);
    static bool HasParameter(const engine::AnimationController& animatorObjects, const std::string& paramName,
                             engine::ParameterType paramType);

    // Gathered once at creation: the object's and its direct children's controllers, and every controller on
    // an active object of the hierarchy.
    std::vector<engine::Ref<engine::AnimationController>> animators;
    std::vector<engine::Ref<engine::AnimationController>> animatorObjects;
};

}  // namespace game
