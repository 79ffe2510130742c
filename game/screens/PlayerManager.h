#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

// Tap-to-start: the first press anywhere removes the start text.
class PlayerManager : public engine::Component {
    MD_COMPONENT(PlayerManager)
public:
    static bool gameOver;
    static bool isGameStarted;  // set on the first press; read by nothing else
    engine::Ref<engine::SceneObject> startText;
    engine::Ref<engine::SceneObject> gameOverPanel;
    engine::Ref<engine::SceneObject> settingsPanel;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Sequence StopAtEndOfFrame();

    // Shared by every PlayerManager and set again at each one's start.
    static bool stop;
    static bool stopp;
};

}  // namespace game
