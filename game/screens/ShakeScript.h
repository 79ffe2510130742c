#pragma once
#include "engine/core/Component.h"

namespace engine {
class AnimationController;
}

namespace game {

// A button that shakes its object through the object's animation controller.
class ShakeScript : public engine::Component {
    MD_COMPONENT(ShakeScript)
public:
    static constexpr const char* kTrigger = "ShakeTrigger";

    void onStart() override;
    void ShakeAnimation();
    void OnButtonClick() {}

private:
    engine::Ref<engine::AnimationController> animator;
};

}  // namespace game
