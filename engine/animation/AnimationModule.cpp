#include "engine/animation/AnimationModule.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationModule::animate(double dt) {
    if (dt <= 0) return;
    // The list is held for the pass, so controllers made or removed by an event do not disturb it; a controller
    // destroyed meanwhile is only marked until the end of the frame, so its pointer stays valid.
    FoundList<AnimationController> all = findAll<AnimationController>();
    for (AnimationController* c : all)
        if (c->isActiveAndEnabled() && !c->object().isMarkedForDestroy()) c->advance(static_cast<float>(dt));
}

void registerAnimationComponents() { ClassRegistry::add<AnimationController>("AnimationController"); }

void installAnimation(Engine& engine) { engine.addModule(std::make_unique<AnimationModule>()); }

}  // namespace engine
