/*
 * Runs a skin grid in which a redraw also previews the looked-at skin and, if it is unlocked,
 * stores it as the one in use. Start loads the stored state before wiring the buttons, and taps,
 * stores and successful unlocks then meet in UpdateUI. Previews go through PreviewLookedAt, which
 * puts them off until the claw spawn point has started.
 */
#include "game/skins/SkinSelectord.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/skins/SpawnClaws.h"

namespace game {

namespace {
constexpr const char* kWho = "SkinSelectord";
}

void SkinSelectord::describe(engine::ClassBuilder<SkinSelectord>& c) {
    describeSceneData(c);
    describeState(c);
}

void SkinSelectord::onStart() {
    spawnClaw = SpawnClaws::Instance;
    if (!CheckGrid(kWho)) return;
    ReportMissingReferences(kWho);
    LoadCharacterData();
    InitializeCharacterButtons();
    UpdateUI();
    engine::Log::info("bani" + std::to_string(coins));
}

void SkinSelectord::InitializeCharacterButtons() {
    // The three images of each button are scene data here.
    characterButtons[0].isUnlocked = true;
    AddGridListeners([this](int i) { OnCharacterButtonClicked(i); });
    SelectCharacter(selectedCharacterIndex);
}

void SkinSelectord::SelectCharacter(int index) {
    if (!InGrid(index)) return;
    selectedCharacterIndex = index;
    SetMasterLook(masterButtonSelectedSprite, "Selected");
    UpdateUI();
}

void SkinSelectord::OnCharacterButtonClicked(int index) {
    if (!InGrid(index)) return;
    selectedCharacterIndex = index;
    UpdateUI();
}

void SkinSelectord::PreviewLookedAt() {
    SpawnClaws* sc = spawnClaw.get();
    if (sc && !sc->isStarted()) {
        // Redraws during the wait share one sequence. It reads selectedCharacterIndex when it
        // resumes, so looking at 1 and then 3 meanwhile previews 3 alone.
        if (!previewWaiting) {
            previewWaiting = true;
            startSequence(PreviewOnceSpawnPointStarted());
        }
        return;
    }
    Preview(selectedCharacterIndex, kWho);
}

// The wait also ends if the spawn point goes away, and then no preview is made.
engine::Sequence SkinSelectord::PreviewOnceSpawnPointStarted() {
    while (spawnClaw && !spawnClaw->isStarted()) co_await engine::nextFrame();
    previewWaiting = false;
    if (spawnClaw) Preview(selectedCharacterIndex, kWho);
}

void SkinSelectord::UpdateUI() {
    if (!InGrid(selectedCharacterIndex)) return;
    RedrawGrid();
    PreviewLookedAt();
    if (LookedAtUnlocked()) {
        // With 2 stored and unlocked skin 4 looked at, the nested redraw finds 4 already stored,
        // which ends the recursion after one level.
        if (selectedCharacterIndex != GetSavedSelectedCharacterIndex()) {
            SetMasterLook(masterButtonSelectedSprite, "Selected");
            SelectCurrentCharacter();  // stores it and redraws, which previews once more
        }
        ShowPrice(false);
        SetMasterListener([this] { SelectCurrentCharacter(); });
    } else {
        OfferUnlock();
        SetMasterListener([this] { UnlockCurrentCharacter(); });
    }
}

void SkinSelectord::SelectCurrentCharacter() {
    engine::Log::info("Character Selected: " + std::to_string(selectedCharacterIndex));
    SaveCharacterData();
    UpdateUI();
}

void SkinSelectord::UnlockCurrentCharacter() {
    if (UnlockWithOwnCoins()) UpdateUI();
}

}  // namespace game
