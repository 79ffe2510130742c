/*
 * Registers the row's label, image and slider fields and its one method by name; that method has
 * an empty body and unnamed parameters, so a call leaves the fields as they were.
 */
#include "game/achievements/AchievementUI.h"

namespace game {

void AchievementUI::describe(engine::ClassBuilder<AchievementUI>& c) {
    c.field("achievementNameText", &AchievementUI::achievementNameText)
        .field("achievementDescriptionText", &AchievementUI::achievementDescriptionText)
        .field("achievementIcon", &AchievementUI::achievementIcon)
        .field("completeImage", &AchievementUI::completeImage)
        .field("progressBar", &AchievementUI::progressBar);
    c.method("SetAchievementData", &AchievementUI::SetAchievementData);
}

void AchievementUI::SetAchievementData(std::string, std::string, engine::Asset<engine::Sprite>,
                                       engine::Asset<engine::Sprite>, float) {}

}  // namespace game
