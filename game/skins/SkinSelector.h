#pragma once
#include "game/skins/SkinGrid.h"

namespace game {

class AchievementManager;
class ScoreManager;

// The claw-skins screen: a tap on a skin previews its claw and, when the skin is unlocked, makes it the skin in
// use at once; a locked skin is offered on the master button for its price in coins. Lights the menu's badge at
// start when the stored coins can pay for a locked skin.
class SkinSelector : public SkinGrid {
    MD_COMPONENT(SkinSelector)
public:
    static engine::Ref<SkinSelector> Instance;

    engine::Ref<engine::SceneObject> redButton;

    void onCreate() override;
    void onStart() override;

    void CheckCoinsForLockedCharacters();

private:
    void OnSufficientCoinsForLockedCharacter();
    void InitializeCharacterButtons();
    void SelectCharacter(int index);
    void OnCharacterButtonClicked(int index);
    void UpdateUI();
    void SelectCurrentCharacter();
    void UnlockCurrentCharacter();
    void SaveCharacterData();
    void CheckClawList() const;

    engine::Ref<ScoreManager> scoreManager;
    engine::Ref<AchievementManager> achievementManager;
};

}  // namespace game
