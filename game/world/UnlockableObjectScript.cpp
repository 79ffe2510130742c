/*
 * Collects the object's animation controllers at creation and fires a named trigger on them for
 * each moment of a reveal. Two lists serve two paths: Moving walks animatorObjects and checks each
 * controller's parameters first, while the other moments hand animators to the shared fireOnAll.
 * Both lists are filled only in onCreate, so a controller added later gets no triggers.
 */
#include "game/world/UnlockableObjectScript.h"

#include "engine/animation/AnimationController.h"
#include "game/world/AnimatorTriggers.h"

namespace game {

void UnlockableObjectScript::describe(engine::ClassBuilder<UnlockableObjectScript>& c) {
    c.field("animators", &UnlockableObjectScript::animators)
        .field("animatorObjects", &UnlockableObjectScript::animatorObjects);
    c.method("OnUnlocked", &UnlockableObjectScript::OnUnlocked)
        .method("Unlocking", &UnlockableObjectScript::Unlocking)
        .method("BackToIdle", &UnlockableObjectScript::BackToIdle)
        .method("Active", &UnlockableObjectScript::Active)
        .method("Moving", &UnlockableObjectScript::Moving);
}

void UnlockableObjectScript::onCreate() {
    // Both lists are registered as fields and may already hold entries; without the clearing, the
    // loop below would append to them.
    animators.clear();
    animatorObjects.clear();
    for (auto* c : object().getComponentsInChildren<engine::AnimationController>()) animatorObjects.emplace_back(c);
    animators = animator_triggers::gatherOwnAndChildren(object());
}

// The trigger fired here is ScaleUp, not the method's own name.
void UnlockableObjectScript::OnUnlocked() {
    animator_triggers::fireOnAll(animators, "ScaleUp", object(), "UnlockableObjectScript");
}
void UnlockableObjectScript::Unlocking() {
    animator_triggers::fireOnAll(animators, "Unlocking", object(), "UnlockableObjectScript");
}
void UnlockableObjectScript::BackToIdle() {
    animator_triggers::fireOnAll(animators, "BackToIdle", object(), "UnlockableObjectScript");
}
void UnlockableObjectScript::Active() {
    animator_triggers::fireOnAll(animators, "Active", object(), "UnlockableObjectScript");
}
void UnlockableObjectScript::Moving() { SetTriggerIfExists("Moving"); }

// A controller without a trigger of this name is passed over silently, so an object with no such
// animation needs no special case.
void UnlockableObjectScript::SetTriggerIfExists(const std::string& triggerName) {
    for (auto& c : animatorObjects)
        if (c && HasParameter(*c, triggerName, engine::ParameterType::Trigger)) c->SetTrigger(triggerName);
}

bool UnlockableObjectScript::HasParameter(const engine::AnimationController& animatorObjects,
                                          const std::string& paramName, engine::ParameterType paramType) {
    // Name and type must both match: a bool called Moving does not count as the trigger.
    for (const auto& p : animatorObjects.parameters())
        if (p.name == paramName && p.type == paramType) return true;
    return false;
}

}  // namespace game
