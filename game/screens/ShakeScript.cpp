/*
 * Looks up the animation controller on its own object at start and sets "ShakeTrigger" on it when
 * asked; with no controller there, a call logs a warning and nothing shakes.
 */
#include "game/screens/ShakeScript.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"

namespace game {

void ShakeScript::describe(engine::ClassBuilder<ShakeScript>& c) {
    c.field("animator", &ShakeScript::animator);
    c.method("ShakeAnimation", &ShakeScript::ShakeAnimation).method("OnButtonClick", &ShakeScript::OnButtonClick);
}

void ShakeScript::onStart() { animator = getComponent<engine::AnimationController>(); }

void ShakeScript::ShakeAnimation() {
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kTrigger);
    else engine::Log::warning("ShakeScript on \"" + object().path() + "\": no animation controller on its object");
}

}  // namespace game
