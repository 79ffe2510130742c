#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

class PlayerPointsManager;

// The world-building scene's own buttons: whether the reveal button takes presses, the way back to the stored
// play mode, and a button that adds oranges.
class ButtonsManager : public engine::Component {
    MD_COMPONENT(ButtonsManager)
public:
    static engine::Ref<ButtonsManager> Instance;

    engine::Ref<engine::Button> revealButton;

    void onCreate() override;
    void onStart() override;

    void RevealButtonOn();
    void RevealButtonOff();
    void SetRaycastTarget(bool enable);
    void BackToGame();
    void AddPoints();

    // The build index BackToGame loads for a stored mode: itself when it names a play scene, else the first mode.
    static int PlaySceneIndexFor(int storedMode);

private:
    engine::Ref<PlayerPointsManager> pointsManager;
    int modes = 0;
};

}  // namespace game
