#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"

namespace game {

class AchievementManager;

// The achievements panel: one row per achievement of the registry, rebuilt from the registry's current state each
// time the panel opens, and a completed/total summary. Nothing refreshes it while it stays open.
class AchievementUIManager : public engine::Component {
    MD_COMPONENT(AchievementUIManager)
public:
    engine::Template achievementUIPrefab;
    engine::Ref<engine::SceneObject> achievementListParent;
    engine::Ref<engine::SceneObject> achievementListParentf;  // the scrolling content; its height follows the rows
    engine::Ref<engine::SceneObject> achievementPanel;
    engine::Color completedColor{0, 1, 0, 1};
    engine::Color incompleteColor{0, 0, 1, 1};
    float achievementUIHeight = 290;
    engine::Ref<engine::Text> achievementSummaryText;

    void onStart() override;

    void ToggleAchievementPanelOn();
    void ToggleAchievementPanelOff();
    void UpdateAchievementUI();
    void PopulateAchievementUI();
    void NextScene();

private:
    void UpdateAchievementSummary();

    engine::Ref<AchievementManager> achievementManager;
};

}  // namespace game
