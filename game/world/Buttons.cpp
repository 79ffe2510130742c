/*
 * Takes the shared wallet once at start and raises its balance directly on a press.
 */
#include "game/world/Buttons.h"

#include "engine/core/Log.h"
#include "game/play/GameTypes.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace game {

void Buttons::describe(engine::ClassBuilder<Buttons>& c) {
    c.field("pointsManager", &Buttons::pointsManager).field("unlockableObjectsManager", &Buttons::unlockableObjectsManager);
    c.method("AddPoints", &Buttons::AddPoints).method("OnRevealButtonClicked", &Buttons::OnRevealButtonClicked);
}

// If no wallet is set by now, it is not looked up again, and presses only log the warning.
void Buttons::onStart() { pointsManager = PlayerPointsManager::Instance; }

void Buttons::AddPoints() {
    if (!pointsManager) {
        engine::Log::warning("Buttons: no orange wallet in the scene; AddPoints does nothing.");
        return;
    }
    pointsManager->currentPoints = saturatingAdd(pointsManager->currentPoints, 10);
    // The balance is written as a plain field, so the text update is a separate call.
    pointsManager->UpdatePointsText();
}

}  // namespace game
