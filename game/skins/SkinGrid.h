#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class SpawnClaws;

// What the skin selector and its earlier forms share: the grid of skins with its three looks per skin, the master
// button below it, the stored skin in use with its unlock flags, and the claw previews. Each form wires these
// pieces in its own order.
class SkinGrid : public engine::Component {
public:
    struct CharacterButton {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> buttonImage;       // child "Character"
        engine::Ref<engine::Image> overlayImage;      // child "Cerc": the looked-at marker
        engine::Ref<engine::Image> activeStateImage;  // child "Checked": the in-use mark
        engine::Asset<engine::Sprite> selectedSprite;
        engine::Asset<engine::Sprite> unlockedSprite;
        engine::Asset<engine::Sprite> lockedSprite;
        bool isUnlocked = false;
        int price = 0;

        static void describe(engine::RecordBuilder<CharacterButton>& b);
    };

    inline static const std::string SelectedCharacterKey = "SelectedCharacter";
    inline static const std::string UnlockedCharactersKey = "UnlockedCharacters";
    static constexpr const char* kCoinsKey = "Coins";  // the coin balance; the score manager owns it

    std::vector<CharacterButton> characterButtons;
    engine::Ref<engine::Button> masterButton;
    engine::Ref<engine::Image> masterButtonImage;
    engine::Ref<engine::Text> masterButtonText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> currencyImage;
    engine::Asset<engine::Sprite> masterButtonLockedSprite;
    engine::Asset<engine::Sprite> masterButtonUnlockedSprite;
    engine::Asset<engine::Sprite> masterButtonSelectedSprite;

    // The looked-at skin and the balance last read, for tests and the runner.
    int LookedAt() const { return selectedCharacterIndex; }
    int Coins() const { return coins; }

protected:
    // The fields every form describes, in their order: the scene data first, then the state.
    template <class T>
    static void describeSceneData(engine::ClassBuilder<T>& c) {
        c.field("characterButtons", &SkinGrid::characterButtons)
            .field("masterButton", &SkinGrid::masterButton)
            .field("masterButtonImage", &SkinGrid::masterButtonImage)
            .field("masterButtonText", &SkinGrid::masterButtonText)
            .field("priceText", &SkinGrid::priceText)
            .field("currencyImage", &SkinGrid::currencyImage)
            .field("masterButtonLockedSprite", &SkinGrid::masterButtonLockedSprite)
            .field("masterButtonUnlockedSprite", &SkinGrid::masterButtonUnlockedSprite)
            .field("masterButtonSelectedSprite", &SkinGrid::masterButtonSelectedSprite);
    }
    template <class T>
    static void describeState(engine::ClassBuilder<T>& c) {
        c.field("selectedCharacterIndex", &SkinGrid::selectedCharacterIndex)
            .field("coins", &SkinGrid::coins)
            .field("spawnClaw", &SkinGrid::spawnClaw);
    }

    // False, with an error naming this object, when the grid is empty: nothing else can run then.
    bool CheckGrid(const char* who) const;
    // One error naming the master-button references the scene left unset (each use is guarded).
    void ReportMissingReferences(const char* who) const;
    // The looked-at skin from "SelectedCharacter" (skin 0, with an error, when it is not a grid index), the
    // balance from "Coins", and every unlock flag (only a stored 1 counts). False when the stored skin was not
    // a grid index.
    bool LoadCharacterData(const char* who);
    // Each skin's three images from its button's children "Character", "Cerc" and "Checked".
    void TakeImagesFromChildren(const char* who);
    // One click listener per grid button, added once, calling `tap` with the skin's own index.
    void AddGridListeners(std::function<void(int)> tap);
    int GetSavedSelectedCharacterIndex() const;
    bool InGrid(int index) const { return index >= 0 && static_cast<size_t>(index) < characterButtons.size(); }
    bool LookedAtUnlocked() const { return InGrid(selectedCharacterIndex) && Looked().isUnlocked; }
    const CharacterButton& Looked() const { return characterButtons[static_cast<size_t>(selectedCharacterIndex)]; }

    // Marker, picture and check mark of every skin, against the stored skin in use.
    void RedrawGrid();
    // "SelectedCharacter" and every unlock flag, not yet flushed.
    void WriteCharacterData();
    void SetMasterLook(const engine::Asset<engine::Sprite>& sprite, const char* caption);
    void ShowPrice(bool on);
    // The looked-at skin is locked: its price, the coin icon, and the "Unlock" look.
    void OfferUnlock();
    // Drops every listener code added to the master button (those bound in data stay) and adds `fn`.
    void SetMasterListener(std::function<void()> fn);
    // The earlier forms keep a balance of their own and write it to "Coins" with every save (then flush).
    void SaveCharacterDataWithOwnCoins();
    // Their unlock, paid from that balance: true once the looked-at skin is unlocked, in use and stored.
    bool UnlockWithOwnCoins();
    // Replaces the claw in the scene with skin `index`'s.
    void Preview(int index, const char* who);

    int selectedCharacterIndex = 0;
    int coins = 0;
    engine::Ref<SpawnClaws> spawnClaw;
};

}  // namespace game
