#pragma once
#include "game/skins/SkinGrid.h"

namespace game {

// An earlier form of the skin selector: a tap on an unlocked skin only offers it ("Select"); the master button
// stores it. Keeps its own coin balance and writes it to "Coins". No badge, no singleton, no achievement report.
class SkinSelectofr : public SkinGrid {
    MD_COMPONENT(SkinSelectofr)
public:
    void onStart() override;

private:
    void LoadCharacterData() { SkinGrid::LoadCharacterData("SkinSelectofr"); }
    void InitializeCharacterButtons();
    void SelectCharacter(int index);
    void OnCharacterButtonClicked(int index);
    void UpdateUI();
    void SelectCurrentCharacter();
    void UnlockCurrentCharacter();
    void SaveCharacterData() { SaveCharacterDataWithOwnCoins(); }
};

}  // namespace game
