/*
 * Drives a skin grid where looking at an unlocked skin also stores it as the one in use. Start
 * resolves its partners, loads the stored skin and flags, wires the taps and then checks whether
 * the coins suffice for a locked skin. Taps and purchases converge on UpdateUI, which redraws,
 * saves a newly chosen skin and rebinds the master button. A purchase is charged through
 * ScoreManager, in the same flush as the unlock.
 */
#include "game/skins/SkinSelector.h"
#include "game/KeepFirst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/achievements/AchievementManager.h"
#include "game/play/ScoreManager.h"
#include "game/skins/SpawnClaws.h"

namespace game {

namespace {
constexpr const char* kWho = "SkinSelector";
}

engine::Ref<SkinSelector> SkinSelector::Instance;

void SkinSelector::describe(engine::ClassBuilder<SkinSelector>& c) {
    c.staticField("Instance", &SkinSelector::Instance);
    describeSceneData(c);
    c.field("redButton", &SkinSelector::redButton);
    describeState(c);
    c.field("scoreManager", &SkinSelector::scoreManager).field("achievementManager", &SkinSelector::achievementManager);
    c.method("CheckCoinsForLockedCharacters", &SkinSelector::CheckCoinsForLockedCharacters);
}

void SkinSelector::onCreate() {
    keepFirst(Instance, *this);
}

void SkinSelector::onStart() {
    // Hidden before the grid check, so an empty grid cannot leave the badge lit;
    // CheckCoinsForLockedCharacters may light it again below.
    if (engine::SceneObject* badge = redButton.get()) badge->setActive(false);
    achievementManager = engine::findFirst<AchievementManager>();
    spawnClaw = SpawnClaws::Instance;
    scoreManager = ScoreManager::Instance;
    if (!CheckGrid(kWho)) return;
    ReportMissingReferences(kWho);
    CheckClawList();
    const bool storedSkinInGrid = LoadCharacterData(kWho);
    InitializeCharacterButtons();
    // Must come after skin 0 is forced unlocked, or a locked flag on that skin could light the
    // badge by itself.
    CheckCoinsForLockedCharacters();
    // The spawn point found no claw for that stored skin; now skin 0 is stored, give the game its claw.
    SpawnClaws* sc = spawnClaw.get();
    // A spawn point that has not started yet needs no help: its own start reads the corrected key.
    if (!storedSkinInGrid && sc && sc->isStarted() && !sc->CurrentSpawnedObject()) sc->SpawnCurrentClaw();
}

void SkinSelector::CheckClawList() const {
    const SpawnClaws* sc = spawnClaw.get();
    if (!sc) {
        engine::Log::error(std::string(kWho) + " at '" + object().path() +
                           "': the scene has no claw spawn point, so no skin can be previewed.");
        return;
    }
    // A skin's grid index is also its claw's index in the spawn point's list, so differing lengths
    // leave skins without a claw or claws out of reach.
    if (sc->claws.size() != characterButtons.size())
        engine::Log::error(std::string(kWho) + " at '" + object().path() + "' has " +
                           std::to_string(characterButtons.size()) + " skins but the claw spawn point at '" +
                           sc->object().path() + "' has " + std::to_string(sc->claws.size()) +
                           " claws; both lists must match, skin for skin.");
}

void SkinSelector::CheckCoinsForLockedCharacters() {
    coins = engine::store().getInt(kCoinsKey, 0);
    // A price equal to the balance is enough: with 50 coins, locked skins at 50 and 80 light the
    // badge because of the first. Nothing here turns the badge off again.
    for (const CharacterButton& cb : characterButtons)
        if (!cb.isUnlocked && coins >= cb.price) OnSufficientCoinsForLockedCharacter();
}

void SkinSelector::OnSufficientCoinsForLockedCharacter() {
    if (engine::SceneObject* badge = redButton.get()) badge->setActive(true);
}

void SkinSelector::InitializeCharacterButtons() {
    TakeImagesFromChildren(kWho);
    characterButtons[0].isUnlocked = true;
    AddGridListeners([this](int i) { OnCharacterButtonClicked(i); });
    SelectCharacter(selectedCharacterIndex);
}

void SkinSelector::SelectCharacter(int index) {
    selectedCharacterIndex = index;
    SetMasterLook(masterButtonSelectedSprite, "Selected");
    UpdateUI();
}

void SkinSelector::OnCharacterButtonClicked(int index) {
    if (!InGrid(index)) return;
    selectedCharacterIndex = index;
    Preview(index, kWho);
    UpdateUI();
}

void SkinSelector::UpdateUI() {
    if (!InGrid(selectedCharacterIndex)) return;
    RedrawGrid();
    if (LookedAtUnlocked()) {
        // With 2 stored and unlocked skin 4 tapped, 4 is written, the nested call finds 4 already
        // stored and finishes the drawing, and the outer call then sets the same end state.
        if (selectedCharacterIndex != GetSavedSelectedCharacterIndex()) {
            SetMasterLook(masterButtonSelectedSprite, "Selected");
            SaveCharacterData();
            UpdateUI();  // finds the skin in use now, so it goes no deeper
        }
        ShowPrice(false);
        // An unlocked skin is already in use by now, so there is nothing to press; the locked
        // branch brings the button back.
        if (masterButton) masterButton->object().setActive(false);
        SetMasterListener([this] { SelectCurrentCharacter(); });
    } else {
        if (masterButton) masterButton->object().setActive(true);
        OfferUnlock();
        SetMasterListener([this] { UnlockCurrentCharacter(); });
    }
}

void SkinSelector::SelectCurrentCharacter() {
    SaveCharacterData();
    UpdateUI();
}

void SkinSelector::UnlockCurrentCharacter() {
    if (!InGrid(selectedCharacterIndex)) return;
    CharacterButton& skin = characterButtons[static_cast<size_t>(selectedCharacterIndex)];
    auto& store = engine::store();
    coins = store.getInt(kCoinsKey, 0);
    if (coins < skin.price) {
        engine::Log::info("Not enough coins to unlock this character.");
        return;
    }
    // Checked before the unlock, so without a payer neither the flag nor the store is touched.
    ScoreManager* payer = scoreManager.get();
    if (!payer) {
        engine::Log::error(std::string(kWho) + ": no ScoreManager in the scene to take the payment; the skin stays locked.");
        return;
    }
    skin.isUnlocked = true;
    // The unlock and its payment reach the disk in one flush: a kill at any moment leaves both or neither.
    WriteCharacterData();
    payer->DecreaseCoins(skin.price);
    store.flush();
    if (AchievementManager* am = achievementManager.get()) {
        am->PlusProgress("claw", 1);
        am->SaveAllAchievements();
    } else {
        engine::Log::warning(std::string(kWho) + ": no achievement registry in the scene; the \"claw\" progress is not reported.");
    }
    // The purchase also stored this skin as the one in use, so the redraw hides the master button
    // without another save.
    UpdateUI();
}

void SkinSelector::SaveCharacterData() {
    WriteCharacterData();
    engine::store().flush();
}

}  // namespace game
