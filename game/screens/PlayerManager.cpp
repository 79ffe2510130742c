/*
 * Waits for the first press, then removes the start text and stops reacting. The static stop flag
 * is the gate: onStart raises it, onUpdate acts only while it is up, and a sequence lowers it at
 * the end of the frame.
 */
#include "game/screens/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"

namespace game {

bool PlayerManager::gameOver = false;
bool PlayerManager::isGameStarted = false;
bool PlayerManager::stop = false;
bool PlayerManager::stopp = false;

void PlayerManager::describe(engine::ClassBuilder<PlayerManager>& c) {
    c.staticField("gameOver", &PlayerManager::gameOver)
        .staticField("isGameStarted", &PlayerManager::isGameStarted)
        .field("startText", &PlayerManager::startText)
        .field("gameOverPanel", &PlayerManager::gameOverPanel)
        .field("settingsPanel", &PlayerManager::settingsPanel)
        .staticField("stop", &PlayerManager::stop)
        .staticField("stopp", &PlayerManager::stopp);
}

void PlayerManager::onStart() {
    gameOver = false;
    isGameStarted = false;
    // Statics outlive a scene load, so without this a later scene would ignore its first press.
    stop = true;
    stopp = true;
}

void PlayerManager::onUpdate() {
    if (!engine::Pointer::down() || !stop) return;
    isGameStarted = true;
    // The flag is shared: another PlayerManager may already have taken the text this frame, or the scene never
    // had one.
    if (engine::SceneObject* text = startText.get(); text && !text->isMarkedForDestroy()) engine::destroy(text);
    startSequence(StopAtEndOfFrame());
}

engine::Sequence PlayerManager::StopAtEndOfFrame() {
    // Lowering the flag at once would hide the press from another PlayerManager that updates later
    // in the same frame.
    co_await engine::endOfFrame();
    stop = false;
}

}  // namespace game
