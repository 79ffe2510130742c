#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/play/GameTypes.h"

namespace engine {
class Camera;
}

namespace game {

// Frames the play field for the screen's shape, glides back along z at a game over and returns on a revive.
class CameraManager : public engine::Component {
    MD_COMPONENT(CameraManager)
public:
    // Screens wider than this (width / height) use the fixed framing below.
    static constexpr float kTallAspect = 0.5f;
    static constexpr engine::Vec3 kWideFraming{0, 4.9f, -13.5f};

    float moveDistance = 2;
    float moveDuration = 1;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    engine::Vec3 StartPos() const { return startPos; }

private:
    void GameStateChangedCallback(GameState gameState);
    engine::Sequence MoveCameraZ();

    engine::Ref<engine::Camera> mainCamera;
    engine::SequenceHandle glide;
    bool shouldReset = false;
    engine::Vec3 startPos;
};

}  // namespace game
