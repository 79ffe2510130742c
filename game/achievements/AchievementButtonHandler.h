#pragma once
#include "engine/core/Component.h"

namespace game {

class AchievementUIManager;

// An older panel button: opens its own panel and rebuilds the rows of the scene's panel component, without the
// summary.
class AchievementButtonHandler : public engine::Component {
    MD_COMPONENT(AchievementButtonHandler)
public:
    engine::Ref<engine::SceneObject> achievementPanel;

    void onStart() override;
    void ToggleAchievementPanelOn();
    void ToggleAchievementPanelOff();

private:
    engine::Ref<AchievementUIManager> achievementUIManager;
};

}  // namespace game
