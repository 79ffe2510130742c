/*
 * Positions the camera at start and moves it when the game state changes. onStart picks the
 * framing and stores it as startPos, the base for later moves. A game over starts a timed glide
 * from there along z, and a revive stops a glide in progress and puts the camera back at startPos.
 */
#include "game/play/CameraManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/play/GameManager.h"

namespace game {

void CameraManager::describe(engine::ClassBuilder<CameraManager>& c) {
    c.field("mainCamera", &CameraManager::mainCamera)
        .field("moveDistance", &CameraManager::moveDistance)
        .field("moveDuration", &CameraManager::moveDuration)
        .field("shouldReset", &CameraManager::shouldReset)
        .field("startPos", &CameraManager::startPos);
    c.method("MoveCameraZ", &CameraManager::MoveCameraZ);
}

void CameraManager::onCreate() {
    GameManager::onGameStateChanged.add(this, &CameraManager::GameStateChangedCallback);
}

// Undoes the subscription made in onCreate; the broadcast is static and can outlive this
// component, so it must not keep a destroyed listener.
void CameraManager::onDestroy() {
    GameManager::onGameStateChanged.remove(this, &CameraManager::GameStateChangedCallback);
}

void CameraManager::onStart() {
    int h = engine::Screen::height();
    // A zero height gives aspect 0, which keeps the scene's own position. For example 1080 by 1920
    // is 0.5625 and takes the fixed framing, while 1080 by 2400 is 0.45 and does not.
    float aspect = h != 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 0.0f;
    mainCamera = getComponent<engine::Camera>();
    if (!mainCamera) engine::Log::warning("CameraManager on '" + object().path() + "' has no camera on its object.");
    if (aspect > kTallAspect) transform().setPosition(kWideFraming);
    // Taken after the framing is applied, because glides and revives both return to this point.
    startPos = transform().position();
}

void CameraManager::GameStateChangedCallback(GameState gameState) {
    if (gameState == GameState::Gameover) {
        glide = startSequence(MoveCameraZ());
    } else if (gameState == GameState::Revive) {
        if (glide.state()) {
            shouldReset = true;
            stopSequence(glide);
        }
        glide = startSequence(MoveCameraZ());
        transform().setPosition(startPos);
    }
}

engine::Sequence CameraManager::MoveCameraZ() {
    float elapsed = 0;
    engine::Vec3 target{startPos.x, startPos.y, startPos.z + moveDistance};
    for (;;) {
        // Tested before interpolating, so the glide ends exactly on the target however uneven the
        // frame times are.
        if (elapsed >= moveDuration) {
            transform().setPosition(target);
            co_return;
        }
        // Clearing the flag as it is used lets the next glide run. The test sits before the
        // position write, so this pass does not move the camera.
        if (shouldReset) {
            shouldReset = false;
            co_return;
        }
        float t = moveDuration > 0 ? std::clamp(elapsed / moveDuration, 0.0f, 1.0f) : 1.0f;
        // With the defaults and the fixed framing, z runs from -13.5 to -11.5; after 0.25 s it is
        // -13.
        transform().setPosition(startPos + (target - startPos) * t);
        elapsed += engine::Time::delta();
        co_await engine::nextFrame();
    }
}

}  // namespace game
