#pragma once
#include "engine/core/Component.h"

namespace game {

class UnlockableObjectsManager;

// Forwards a button's press and release to the live area manager.
class RevelaButton : public engine::Component {
    MD_COMPONENT(RevelaButton)
public:
    static engine::Ref<RevelaButton> Instance;

    void onCreate() override;
    void onStart() override;

    void OnRevealButtonPressed();
    void OnRevealButtonReleased();

private:
    // The live area manager to forward to, looked up at each call.
    UnlockableObjectsManager* target();

    engine::Ref<UnlockableObjectsManager> unlockableObjectsManager;
};

}  // namespace game
