#pragma once
#include "engine/core/Component.h"

namespace engine {
class AnimationController;
}

namespace game {

// Fades its object in through the object's animation controller when told to.
class FadeProgression : public engine::Component {
    MD_COMPONENT(FadeProgression)
public:
    static constexpr const char* kTrigger = "FadeAppear";

    void onStart() override;
    void ProgressionAppear();

private:
    engine::Ref<engine::AnimationController> animator;
};

}  // namespace game
