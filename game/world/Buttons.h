#pragma once
#include "engine/core/Component.h"

namespace game {

class PlayerPointsManager;
class UnlockableObjectsManager;

// An older scene button: adds 10 oranges to the wallet.
class Buttons : public engine::Component {
    MD_COMPONENT(Buttons)
public:
    void onStart() override;

    void AddPoints();
    void OnRevealButtonClicked() {}

private:
    engine::Ref<PlayerPointsManager> pointsManager;
    engine::Ref<UnlockableObjectsManager> unlockableObjectsManager;  // never set or read
};

}  // namespace game
