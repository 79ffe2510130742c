#pragma once
#include "engine/core/Component.h"

namespace engine {
class AnimationController;
}

namespace game {

// Opens the claw's hook on every release.
class HookManager : public engine::Component {
    MD_COMPONENT(HookManager)
public:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void DropCallback();

private:
    engine::Ref<engine::AnimationController> animatorHook;
};

}  // namespace game
