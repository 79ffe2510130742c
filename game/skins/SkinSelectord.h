#pragma once
#include "engine/core/Sequence.h"
#include "game/skins/SkinGrid.h"

namespace game {

// An earlier form of the skin selector: the grid's images come from scene data, and every redraw previews the
// looked-at skin's claw, also during its own start. Keeps its own coin balance and writes it to "Coins". No badge,
// no singleton, no achievement report.
class SkinSelectord : public SkinGrid {
    MD_COMPONENT(SkinSelectord)
public:
    void onStart() override;

private:
    void LoadCharacterData() { SkinGrid::LoadCharacterData("SkinSelectord"); }
    void InitializeCharacterButtons();
    void SelectCharacter(int index);
    void OnCharacterButtonClicked(int index);
    void UpdateUI();
    void SelectCurrentCharacter();
    void UnlockCurrentCharacter();
    void SaveCharacterData() { SaveCharacterDataWithOwnCoins(); }
    // The spawn point takes its drop controller at its own start; a preview asked for before that waits for it.
    void PreviewLookedAt();
    engine::Sequence PreviewOnceSpawnPointStarted();

    bool previewWaiting = false;
};

}  // namespace game
