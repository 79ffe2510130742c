/*
 * Sets the fade trigger on the animation controller of the same object. Without a controller,
 * ProgressionAppear logs a warning and nothing fades.
 */
#include "game/screens/FadeProgression.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"

namespace game {

void FadeProgression::describe(engine::ClassBuilder<FadeProgression>& c) {
    c.field("animator", &FadeProgression::animator);
    c.method("ProgressionAppear", &FadeProgression::ProgressionAppear);
}

// Replaces whatever the field held, so a controller on another object is not kept.
void FadeProgression::onStart() { animator = getComponent<engine::AnimationController>(); }

void FadeProgression::ProgressionAppear() {
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kTrigger);
    else engine::Log::warning("FadeProgression on \"" + object().path() + "\": no animation controller on its object");
}

}  // namespace game
