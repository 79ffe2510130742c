/*
 * Holds the common workings of a skin grid: reading unlocks and the selection from the store,
 * drawing the buttons, dressing the master button and buying a skin. selectedCharacterIndex is the
 * skin being looked at, while the stored index is the skin in use; the two can differ until
 * WriteCharacterData runs. Load before drawing, since the drawing relies on the unlock flags. The
 * who arguments only name the caller in log messages.
 */
#include "game/skins/SkinGrid.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skins/SpawnClaws.h"

namespace game {

namespace {

void show(engine::Component* c, bool on) {
    if (c) c->object().setActive(on);
}

// The position in the grid is the identity: skin 3 is stored under the base key followed by "3".
// Reordering the grid would therefore hand saved unlocks to other skins.
std::string unlockKey(size_t i) { return SkinGrid::UnlockedCharactersKey + std::to_string(i); }

}  // namespace

void SkinGrid::CharacterButton::describe(engine::RecordBuilder<CharacterButton>& b) {
    b.field("button", &CharacterButton::button)
        .field("buttonImage", &CharacterButton::buttonImage)
        .field("overlayImage", &CharacterButton::overlayImage)
        .field("activeStateImage", &CharacterButton::activeStateImage)
        .field("selectedSprite", &CharacterButton::selectedSprite)
        .field("unlockedSprite", &CharacterButton::unlockedSprite)
        .field("lockedSprite", &CharacterButton::lockedSprite)
        .field("isUnlocked", &CharacterButton::isUnlocked)
        .field("price", &CharacterButton::price);
}

bool SkinGrid::CheckGrid(const char* who) const {
    if (!characterButtons.empty()) return true;
    engine::Log::error(std::string(who) + " at '" + object().path() + "': characterButtons is empty; the skins grid stays blank.");
    return false;
}

// Gathers the unset fields into one message and stops nothing; the drawing methods test each
// reference for null themselves.
void SkinGrid::ReportMissingReferences(const char* who) const {
    std::string missing;
    auto need = [&](bool set, const char* field) {
        if (!set) missing += std::string(missing.empty() ? "" : ", ") + field;
    };
    need(static_cast<bool>(masterButton), "masterButton");
    need(static_cast<bool>(masterButtonImage), "masterButtonImage");
    need(static_cast<bool>(masterButtonText), "masterButtonText");
    need(static_cast<bool>(priceText), "priceText");
    need(static_cast<bool>(currencyImage), "currencyImage");
    if (!missing.empty())
        engine::Log::error(std::string(who) + " at '" + object().path() + "': not set in the scene: " + missing + ".");
}

// False means that the stored index was outside the grid and 0 took its place in memory. The store
// keeps the old number until the next write.
bool SkinGrid::LoadCharacterData(const char* who) {
    auto& s = engine::store();
    int stored = s.getInt(SelectedCharacterKey, 0);
    selectedCharacterIndex = stored;
    const bool inGrid = InGrid(stored);
    if (!inGrid) {
        // A hand-edited store or a grid that got shorter: never index with it.
        engine::Log::error(std::string(who) + " at '" + object().path() + "': the stored \"" + SelectedCharacterKey +
                           "\" " + std::to_string(stored) + " is not a skin of the grid of " +
                           std::to_string(characterButtons.size()) + "; skin 0 is used.");
        selectedCharacterIndex = 0;
    }
    coins = s.getInt(kCoinsKey, 0);
    // A missing key reads as 0, so a skin counts as locked unless exactly 1 was stored. This
    // replaces the flag set in the scene data.
    for (size_t i = 0; i < characterButtons.size(); ++i) characterButtons[i].isUnlocked = s.getInt(unlockKey(i), 0) == 1;
    return inGrid;
}

void SkinGrid::TakeImagesFromChildren(const char* who) {
    for (size_t i = 0; i < characterButtons.size(); ++i) {
        CharacterButton& cb = characterButtons[i];
        engine::Button* b = cb.button.get();
        if (!b) {
            engine::Log::error(std::string(who) + " at '" + object().path() + "': characterButtons[" +
                               std::to_string(i) + "].button is not set.");
            continue;
        }
        auto image = [&](const char* child) -> engine::Image* {
            engine::SceneObject* o = b->object().child(child);
            engine::Image* img = o ? o->getComponent<engine::Image>() : nullptr;
            if (!img)
                engine::Log::error(std::string(who) + ": the skin button '" + b->object().path() +
                                   "' has no child \"" + child + "\" with an image.");
            return img;
        };
        // These child names tie the code to the scene's button layout. A child that is not found
        // leaves a null image, which RedrawGrid skips.
        cb.buttonImage = image("Character");
        cb.overlayImage = image("Cerc");
        cb.activeStateImage = image("Checked");
    }
}

void SkinGrid::AddGridListeners(std::function<void(int)> tap) {
    // An unset button is skipped without shifting the others, so a tap still reports the grid
    // position. tap and i are captured by value because both are gone by the time of the click.
    for (size_t i = 0; i < characterButtons.size(); ++i)
        if (engine::Button* b = characterButtons[i].button.get())
            b->addListener([tap, i] { tap(static_cast<int>(i)); }, this);
}

int SkinGrid::GetSavedSelectedCharacterIndex() const { return engine::store().getInt(SelectedCharacterKey, 0); }

void SkinGrid::RedrawGrid() {
    for (size_t i = 0; i < characterButtons.size(); ++i) {
        CharacterButton& cb = characterButtons[i];
        const int index = static_cast<int>(i);
        // Read from the store, not from memory. With 2 stored and 4 being looked at, the overlay
        // is shown on 4 and the active mark on 2.
        const bool inUse = index == GetSavedSelectedCharacterIndex();
        show(cb.overlayImage.get(), index == selectedCharacterIndex);
        if (engine::Image* img = cb.buttonImage.get())
            img->setSprite(!cb.isUnlocked ? cb.lockedSprite : inUse ? cb.selectedSprite : cb.unlockedSprite);
        show(cb.activeStateImage.get(), inUse);
    }
}

// Neither writes the coins nor flushes, so a caller can add its own values and flush once, as
// SaveCharacterDataWithOwnCoins does.
void SkinGrid::WriteCharacterData() {
    auto& s = engine::store();
    s.setInt(SelectedCharacterKey, selectedCharacterIndex);
    for (size_t i = 0; i < characterButtons.size(); ++i) s.setInt(unlockKey(i), characterButtons[i].isUnlocked ? 1 : 0);
}

void SkinGrid::SetMasterLook(const engine::Asset<engine::Sprite>& sprite, const char* caption) {
    if (engine::Image* img = masterButtonImage.get()) img->setSprite(sprite);
    if (engine::Text* t = masterButtonText.get()) t->setText(caption);
}

void SkinGrid::ShowPrice(bool on) {
    show(priceText.get(), on);
    show(currencyImage.get(), on);
}

// Only dresses the button and shows the price; whether the coins suffice is decided in
// UnlockWithOwnCoins.
void SkinGrid::OfferUnlock() {
    SetMasterLook(masterButtonLockedSprite, "Unlock");
    ShowPrice(true);
    if (engine::Text* t = priceText.get()) t->setText(std::to_string(Looked().price));
}

void SkinGrid::SetMasterListener(std::function<void()> fn) {
    engine::Button* b = masterButton.get();
    if (!b) return;
    // The master button changes its job with the skin looked at. Without this, earlier actions
    // would run along with the new one on the same tap.
    b->removeAllListeners();
    b->addListener(std::move(fn), this);
}

void SkinGrid::SaveCharacterDataWithOwnCoins() {
    WriteCharacterData();
    engine::store().setInt(kCoinsKey, coins);
    engine::store().flush();
}

bool SkinGrid::UnlockWithOwnCoins() {
    if (!InGrid(selectedCharacterIndex)) return false;
    CharacterButton& skin = characterButtons[static_cast<size_t>(selectedCharacterIndex)];
    // Read afresh, because the balance may have changed in the store since the grid was loaded.
    coins = engine::store().getInt(kCoinsKey, 0);
    engine::Log::info("bani" + std::to_string(coins));
    // An exact balance passes: 500 coins buy a skin priced 500 and leave 0. A refusal stores
    // nothing.
    if (coins < skin.price) {
        engine::Log::info("Not enough coins to unlock this character.");
        return false;
    }
    engine::Log::info("Character Unlocked: " + std::to_string(selectedCharacterIndex));
    skin.isUnlocked = true;
    coins -= skin.price;
    // This also stores selectedCharacterIndex, so a skin just bought becomes the skin in use.
    // Unlock, selection and reduced balance are flushed together.
    SaveCharacterDataWithOwnCoins();
    return true;
}

// Changes neither the selection nor the store. A missing spawn point is reported once per caller
// name, not on each tap.
void SkinGrid::Preview(int index, const char* who) {
    if (SpawnClaws* sc = spawnClaw.get()) sc->SpawnCurrentClawSelected(index);
    else engine::Log::warningOnce(std::string(who) + "-no-spawn", std::string(who) + ": no claw spawn point in the scene; nothing to preview.");
}

}  // namespace game
