#include "engine/animation/AnimationModule.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationModule::animate(double dt) {
    if (dt <= 0) return;
    std::vector<Ref<AnimationController>> all;
    for (AnimationController* c : findAll<AnimationController>()) all.emplace_back(c);
    for (auto& r : all) {
        AnimationController* c = r.get();
        if (c && c->isActiveAndEnabled() && !c->object().isMarkedForDestroy()) c->advance(static_cast<float>(dt));
    }
}

void registerAnimationComponents() { ClassRegistry::add<AnimationController>("AnimationController"); }

void installAnimation(Engine& engine) { engine.addModule(std::make_unique<AnimationModule>()); }

}  // namespace engine
