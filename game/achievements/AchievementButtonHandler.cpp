/*
 * Shows and hides one panel object, and on showing it has the scene's AchievementUIManager rebuild
 * its rows. Both references are tested at each use, so a missing one skips only its own half of
 * the work.
 */
#include "game/achievements/AchievementButtonHandler.h"

#include "engine/core/Engine.h"
#include "game/achievements/AchievementUIManager.h"

namespace game {

void AchievementButtonHandler::describe(engine::ClassBuilder<AchievementButtonHandler>& c) {
    c.field("achievementPanel", &AchievementButtonHandler::achievementPanel)
        .field("achievementUIManager", &AchievementButtonHandler::achievementUIManager);
    c.method("ToggleAchievementPanelOn", &AchievementButtonHandler::ToggleAchievementPanelOn)
        .method("ToggleAchievementPanelOff", &AchievementButtonHandler::ToggleAchievementPanelOff);
}

// Runs once and replaces whatever reference the data gave for this field.
void AchievementButtonHandler::onStart() {
    // Inactive objects count too: the panel component may sit inside a closed panel.
    achievementUIManager = engine::findFirst<AchievementUIManager>(true);
}

void AchievementButtonHandler::ToggleAchievementPanelOn() {
    // The panel is activated first, so the rows are built while it is already open.
    if (engine::SceneObject* p = achievementPanel.get()) p->setActive(true);
    if (AchievementUIManager* ui = achievementUIManager.get()) ui->PopulateAchievementUI();
}

void AchievementButtonHandler::ToggleAchievementPanelOff() {
    if (engine::SceneObject* p = achievementPanel.get()) p->setActive(false);
}

}  // namespace game
