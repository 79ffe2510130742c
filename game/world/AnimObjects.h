#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AnimationController;
}

namespace game {

// An earlier form of the object animation component: the four triggers on the object's and its direct
// children's controllers, without "Moving".
class AnimObjects : public engine::Component {
    MD_COMPONENT(AnimObjects)
public:
    void onCreate() override;

    void OnUnlocked();
    void Unlocking();
    void BackToIdle();
    void Active();

private:
    std::vector<engine::Ref<engine::AnimationController>> animators;
};

}  // namespace game
