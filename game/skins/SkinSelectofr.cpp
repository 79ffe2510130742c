/*
 * Runs a skin grid in which a tap previews a skin and the master button commits to it. Start loads
 * the stored state, wires the grid listeners and draws; after that a tap, a store or a successful
 * unlock ends in UpdateUI. That redraw also rebinds the master button to storing or unlocking, so
 * its action follows the looked-at skin.
 */
#include "game/skins/SkinSelectofr.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/skins/SpawnClaws.h"

namespace game {

namespace {
constexpr const char* kWho = "SkinSelectofr";
}

void SkinSelectofr::describe(engine::ClassBuilder<SkinSelectofr>& c) {
    describeSceneData(c);
    describeState(c);
}

void SkinSelectofr::onStart() {
    spawnClaw = SpawnClaws::Instance;
    if (!CheckGrid(kWho)) return;
    ReportMissingReferences(kWho);
    LoadCharacterData();
    InitializeCharacterButtons();
    engine::Log::info("bani" + std::to_string(coins));
}

void SkinSelectofr::InitializeCharacterButtons() {
    TakeImagesFromChildren(kWho);
    // Skin 0 is free whatever the loaded flag says. This must follow the load, which sets the
    // flags, and precede the redraw that reads them; CheckGrid has already ruled out an empty
    // list.
    characterButtons[0].isUnlocked = true;
    AddGridListeners([this](int i) { OnCharacterButtonClicked(i); });
    UpdateUI();
}

void SkinSelectofr::SelectCharacter(int index) {
    if (!InGrid(index)) return;
    selectedCharacterIndex = index;
    UpdateUI();
}

void SkinSelectofr::OnCharacterButtonClicked(int index) {
    if (!InGrid(index)) return;
    selectedCharacterIndex = index;
    Preview(index, kWho);
    UpdateUI();
}

void SkinSelectofr::UpdateUI() {
    if (!InGrid(selectedCharacterIndex)) return;
    RedrawGrid();
    if (LookedAtUnlocked()) {
        // Offered, not stored: the master button stores it.
        bool inUse = selectedCharacterIndex == GetSavedSelectedCharacterIndex();
        if (inUse) SetMasterLook(masterButtonSelectedSprite, "Selected");
        else SetMasterLook(masterButtonUnlockedSprite, "Select");
        ShowPrice(false);
        SetMasterListener([this] { SelectCurrentCharacter(); });
    } else {
        OfferUnlock();
        SetMasterListener([this] { UnlockCurrentCharacter(); });
    }
}

void SkinSelectofr::SelectCurrentCharacter() {
    engine::Log::info("Character Selected: " + std::to_string(selectedCharacterIndex));
    SaveCharacterData();
    // The stored index now equals the looked-at one, so the redraw turns "Select" into "Selected".
    UpdateUI();
}

void SkinSelectofr::UnlockCurrentCharacter() {
    if (UnlockWithOwnCoins()) UpdateUI();
}

}  // namespace game
