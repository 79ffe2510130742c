/*
 * Loads the orange total from the store once at start, shows it as text and writes it back on
 * request. In between, currentPoints is a plain number, so code that changes it must call
 * UpdatePointsText to refresh the label and SavePoints to keep the change.
 */
#include "game/world/PlayerPointsManager.h"
#include "game/KeepFirst.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

engine::Ref<PlayerPointsManager> PlayerPointsManager::Instance;

void PlayerPointsManager::describe(engine::ClassBuilder<PlayerPointsManager>& c) {
    c.staticField("Instance", &PlayerPointsManager::Instance)
        .field("currentPoints", &PlayerPointsManager::currentPoints)
        .field("pointsText", &PlayerPointsManager::pointsText);
    c.method("UpdatePointsText", &PlayerPointsManager::UpdatePointsText)
        .method("SavePoints", &PlayerPointsManager::SavePoints)
        .method("LoadPoints", &PlayerPointsManager::LoadPoints);
}

void PlayerPointsManager::onCreate() {
    keepFirst(Instance, *this);
}

void PlayerPointsManager::onStart() {
    // An absent key reads as 0, so a first run starts with an empty wallet.
    currentPoints = engine::store().getInt(orangesKey, 0);
    UpdatePointsText();
}

void PlayerPointsManager::UpdatePointsText() {
    if (pointsText) pointsText->setText(std::to_string(currentPoints));
}

void PlayerPointsManager::SavePoints() {
    engine::store().setInt(orangesKey, currentPoints);
    engine::store().flush();
}

void PlayerPointsManager::LoadPoints() { (void)engine::store().hasKey("CurrentPoints"); }

}  // namespace game
