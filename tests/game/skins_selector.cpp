// The skin selector on a small fixture scene: a grid of skins with their three images, the master button, the
// badge, a claw spawn point under a drop controller, a score manager and an achievement registry.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementManager.h"
#include "game/play/FruitManager.h"
#include "game/play/ScoreManager.h"
#include "game/skins/SkinSelector.h"
#include "game/skins/SpawnClaws.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_Pieces.h"
#include "tests/game/play_TestSupport.h"
#include "tests/game/skins_Fixture.h"

using namespace game;
using skins_test::SkinsFixture;

namespace {

// The selector is looked up on every call, so the result is right even after make has replaced the
// engine.
struct Selector : SkinsFixture {
    SkinSelector* sel() { return engine::findFirst<SkinSelector>(); }
};

}  // namespace

// With an empty store the selector must show a complete state, skin 0 in use and the others
// locked, without creating a key. The skin in use needs no offer, so the master button and the
// price are hidden.
TEST_F(Selector, FirstLaunchLooksAtSkinZeroAndWritesNothing) {
    make("SkinSelector", {0, 20, 30});
    EXPECT_EQ(sel()->LookedAt(), 0);
    EXPECT_EQ(picture(0), "sk/sel0");
    EXPECT_TRUE(cerc(0));
    EXPECT_TRUE(checked(0));
    for (int i : {1, 2}) {
        EXPECT_EQ(picture(i), "sk/lock" + std::to_string(i));
        EXPECT_FALSE(cerc(i));
        EXPECT_FALSE(checked(i));
    }
    EXPECT_FALSE(masterShown());
    EXPECT_FALSE(priceShown());
    EXPECT_FALSE(engine::store().hasKey("SelectedCharacter"));
    EXPECT_FALSE(engine::store().hasKey("UnlockedCharacters0")) << "skin 0 is unlocked in memory only";
    // The claws option was left at -1, which gives one template per skin and so no mismatch error.
    EXPECT_EQ(spawn->claws.size(), 3u);
    EXPECT_FALSE(engine::Log::contains("must match"));
}

// Each stored flag tests a different reading: 0 on skin 0 is overridden, 2 on skin 1 is not an
// unlock, and 1 on skins 2 and 3 is. Skin 3 is unlocked but not in use, so it gets the plain
// unlocked picture and no check mark.
TEST_F(Selector, StoredStateIsLoadedAndOnlyAOneUnlocks) {
    engine::Log::clear();
    // The lambda runs after the fresh store exists and before the scene starts, the only moment at
    // which stored values can steer the selector's start.
    make("SkinSelector", {0, 20, 30, 40}, [] {
        auto& s = engine::store();
        s.setInt("SelectedCharacter", 2);
        s.setInt("UnlockedCharacters0", 0);  // skin 0 is unlocked whatever its key holds
        s.setInt("UnlockedCharacters1", 2);
        s.setInt("UnlockedCharacters2", 1);
        s.setInt("UnlockedCharacters3", 1);
    });
    EXPECT_EQ(sel()->LookedAt(), 2);
    EXPECT_EQ(picture(0), "sk/unl0");
    EXPECT_EQ(picture(1), "sk/lock1") << "only 1 counts as unlocked";
    EXPECT_EQ(picture(2), "sk/sel2");
    EXPECT_EQ(picture(3), "sk/unl3");
    EXPECT_TRUE(cerc(2) && checked(2));
    EXPECT_FALSE(checked(3));
}

TEST_F(Selector, StoredSkinOutsideTheGridIsSkinZeroWithAnError) {
    // The grid has skins 0 to 2, so 3 is one past the end, -1 is below the start and 1000 is far
    // outside.
    for (int stored : {3, -1, 1000}) {
        engine::Log::clear();
        make("SkinSelector", {0, 20, 30}, [stored] { engine::store().setInt("SelectedCharacter", stored); });
        EXPECT_TRUE(engine::Log::contains("is not a skin of the grid of 3", engine::LogLevel::Error)) << stored;
        EXPECT_EQ(sel()->LookedAt(), 0);
        EXPECT_TRUE(cerc(0));
        EXPECT_EQ(picture(0), "sk/sel0");
        EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 0) << "the store is mended to the skin in use";
        ASSERT_NE(spawn->CurrentSpawnedObject(), nullptr) << "the spawn point found no claw; skin 0's comes now";
        EXPECT_EQ(spawn->CurrentSpawnedObject()->name(), "Claw0");
        eng->frames(3);
        EXPECT_TRUE(fm->currentFruit) << "and the game gets its first piece";
        // The replacement claw must not count as a preview: with inSkinsmenu set, the controller
        // would hold back the first piece.
        EXPECT_FALSE(fm->inSkinsmenu);
    }
}

// The steps build on each other: skin 0 is in use at first, the second tap moves the use to skin
// 1, and the third must leave it there while skin 2 is only looked at.
TEST_F(Selector, TapTable) {
    make("SkinSelector", {0, 20, 30}, [] { engine::store().setInt("UnlockedCharacters1", 1); });
    // Kept from before the tap, since the spawn point will point to a new claw afterwards. The old
    // one is only marked at that moment, so it can still be asked.
    engine::SceneObject* first = spawn->CurrentSpawnedObject();
    ASSERT_NE(first, nullptr);

    // The skin in use again: the claw is made anew, nothing is stored, the master button stays hidden.
    tap(0);
    EXPECT_TRUE(first->isMarkedForDestroy());
    EXPECT_TRUE(fm->inSkinsmenu);
    EXPECT_FALSE(engine::store().hasKey("SelectedCharacter"));
    EXPECT_FALSE(masterShown());

    // An unlocked skin not in use: in use at once, stored with every flag and flushed.
    tap(1);
    EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 1);
    // At the first launch this flag lives in memory only; the first save writes it along with the
    // flags of the locked skins.
    EXPECT_EQ(engine::store().getInt("UnlockedCharacters0"), 1);
    EXPECT_EQ(engine::store().getInt("UnlockedCharacters2"), 0);
    EXPECT_FALSE(engine::store().dirty()) << "flushed";
    EXPECT_EQ(picture(1), "sk/sel1");
    EXPECT_EQ(picture(0), "sk/unl0");
    EXPECT_TRUE(checked(1) && cerc(1));
    EXPECT_FALSE(checked(0) || cerc(0));
    EXPECT_FALSE(masterShown());
    // Caption and picture are brought up to date even though the button is hidden.
    EXPECT_EQ(caption(), "Selected");
    EXPECT_EQ(masterPicture(), "sk/mSelected");

    // A locked skin: previewed and offered; the skin in use and the store stay.
    tap(2);
    EXPECT_EQ(spawn->CurrentSpawnedObject()->name(), "Claw2");
    EXPECT_TRUE(masterShown());
    EXPECT_TRUE(priceShown());
    EXPECT_EQ(caption(), "Unlock");
    EXPECT_EQ(masterPicture(), "sk/mLocked");
    EXPECT_EQ(priceLabel(), "30");
    EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 1);
    EXPECT_TRUE(checked(1));
    // The two marks part here: Cerc follows the skin looked at, now 2, while Checked stays on the
    // skin in use, still 1.
    EXPECT_TRUE(cerc(2));
    EXPECT_FALSE(cerc(1));
    eng->frames(3);
    EXPECT_FALSE(fm->currentFruit) << "a previewed claw gets no piece";
}

// The price is compared with the balance inclusively: 50 coins buy a skin for 50 and leave 0, 49
// do not, and a free skin can be unlocked with no coins at all. Even the free one goes through the
// master button and is reported like a bought one.
TEST_F(Selector, UnlockExactPriceOneShortAndFree) {
    struct Case {
        int coins, price;
        bool unlocks;
    } cases[] = {{50, 50, true}, {49, 50, false}, {0, 0, true}};
    for (const Case& c : cases) {
        engine::Log::clear();
        // Skin 0 is always unlocked, so the price under test belongs to skin 1. The lambda may
        // capture the case by reference because make runs it before returning.
        make("SkinSelector", {0, c.price}, [&] { engine::store().setInt("Coins", c.coins); });
        tap(1);
        pressMaster();
        SCOPED_TRACE(testing::Message() << c.coins << " coins, price " << c.price);
        if (c.unlocks) {
            EXPECT_EQ(engine::store().getInt("UnlockedCharacters1"), 1);
            EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 1);
            // The new balance has to agree in three places: the store, the score manager's own
            // field and the label on screen.
            EXPECT_EQ(engine::store().getInt("Coins"), c.coins - c.price);
            EXPECT_EQ(ScoreManager::Instance->coins, c.coins - c.price);
            EXPECT_EQ(coinsLabel(), std::to_string(c.coins - c.price));
            // One report and one save for each unlock; a second report would advance the
            // achievement twice for one claw.
            ASSERT_EQ(registry->plus.size(), 1u);
            EXPECT_EQ(registry->plus[0], std::make_pair(std::string("claw"), 1));
            EXPECT_EQ(registry->saves, 1);
            EXPECT_FALSE(masterShown());
            EXPECT_FALSE(priceShown());
            EXPECT_EQ(picture(1), "sk/sel1");
            EXPECT_TRUE(checked(1));
        } else {
            EXPECT_TRUE(engine::Log::contains("Not enough coins to unlock this character.", engine::LogLevel::Info));
            // A refusal must leave no trace: no key, no payment and no report, with the offer
            // still on screen so that the player can try again later.
            EXPECT_FALSE(engine::store().hasKey("UnlockedCharacters1"));
            EXPECT_EQ(engine::store().getInt("Coins"), c.coins);
            EXPECT_TRUE(registry->plus.empty());
            EXPECT_TRUE(masterShown());
            EXPECT_EQ(picture(1), "sk/lock1");
        }
    }
}

// The price of 20 turns 35 coins into 15. The test looks at the disk twice, in the middle of the
// unlock and after it.
TEST_F(Selector, UnlockAndPaymentReachTheDiskTogether) {
    make("SkinSelector", {0, 20}, [] {
        engine::store().setInt("Coins", 35);
        // Without this write the 35 coins might exist in memory only, and the state before the
        // unlock could not be recognised on disk.
        engine::store().writeNow();  // on disk before the test begins
    });
    tap(1);
    pressMaster();
    // While the unlock runs (here at its achievement save), the disk holds both or neither.
    ASSERT_EQ(registry->atSaves.size(), 1u);
    const auto& during = registry->atSaves[0];
    // The mixed pairs are the ones to rule out: unlocked with 35 coins would be a free claw, and
    // locked with 15 would be a payment for nothing. Either complete state passes, so the test
    // does not fix when the flush happens.
    EXPECT_TRUE((during.unlocked == 1 && during.coins == 15) || (during.unlocked == 0 && during.coins == 35))
        << "unlocked " << during.unlocked << ", coins " << during.coins;
    eng->frames(1);  // a flush may wait for the end of the frame
    // A second store opened on the same directory sees what was written to disk, not what the
    // running engine holds in memory.
    engine::KeyValueStore disk(eng->dataDir());
    EXPECT_EQ(disk.getInt("UnlockedCharacters1"), 1);
    EXPECT_EQ(disk.getInt("SelectedCharacter"), 1);
    EXPECT_EQ(disk.getInt("Coins"), 15);
}

// The two managers are not equally important: the registry only hears about the unlock, while the
// score manager takes the payment, so only the lack of the latter may stop it.
TEST_F(Selector, MissingManagers) {
    // No registry: the payment is still taken, the report is skipped.
    engine::Log::clear();
    make("SkinSelector", {0, 20}, [] { engine::store().setInt("Coins", 20); }, {.achievements = false});
    tap(1);
    pressMaster();
    EXPECT_EQ(engine::store().getInt("UnlockedCharacters1"), 1);
    EXPECT_EQ(engine::store().getInt("Coins"), 0);
    EXPECT_TRUE(engine::Log::contains("\"claw\" progress is not reported", engine::LogLevel::Warning));

    // No score manager: refused with an error, never free.
    engine::Log::clear();
    // The coins would cover the price exactly, so a refusal here can only come from the absent
    // manager.
    make("SkinSelector", {0, 20}, [] { engine::store().setInt("Coins", 20); }, {.scoreManager = false});
    tap(1);
    pressMaster();
    EXPECT_TRUE(engine::Log::contains("no ScoreManager", engine::LogLevel::Error));
    EXPECT_FALSE(engine::store().hasKey("UnlockedCharacters1"));
    EXPECT_EQ(engine::store().getInt("Coins"), 20);
    EXPECT_TRUE(masterShown());
}

// The badge means that at least one locked skin can be paid for. With prices 200 and 150, 150
// coins are enough for the cheaper one and 149 for neither. A free locked skin counts even at 0
// coins, and with skin 0 alone nothing is left to buy, however large the balance.
TEST_F(Selector, BadgeTable) {
    struct Case {
        int coins;
        std::vector<int> prices;
        bool shown;
    } cases[] = {{150, {0, 200, 150}, true}, {149, {0, 200, 150}, false}, {0, {0, 0}, true}, {999, {0}, false}};
    for (const Case& c : cases) {
        make("SkinSelector", c.prices, [&] { engine::store().setInt("Coins", c.coins); });
        EXPECT_EQ(badge->activeSelf(), c.shown) << c.coins << " coins, " << c.prices.size() << " skins";
    }
    // After the affordable skin is bought the badge stays until the next start, whatever the balance.
    make("SkinSelector", {0, 200, 150}, [] { engine::store().setInt("Coins", 150); });
    tap(2);
    pressMaster();
    EXPECT_EQ(engine::store().getInt("Coins"), 0);
    EXPECT_TRUE(badge->activeSelf());
}

// The selector sets up the master button anew as the player moves through the grid. Listeners that
// piled up would make one press try several unlocks, and clearing too much would lose the call
// bound in data.
TEST_F(Selector, MasterButtonKeepsOneCodeListenerAndItsBoundCalls) {
    make("SkinSelector", {0, 20, 30}, [] { engine::store().setInt("Coins", 5); });
    // Twenty taps go round skins 0, 1 and 2 and end on 1, since 19 % 3 is 1. Each redraw is a
    // chance to add one listener too many.
    for (int round = 0; round < 20; ++round) tap(round % 3);
    EXPECT_EQ(master->onClick.runtimeCount(), 1u);
    ASSERT_EQ(master->onClick.bound.size(), 1u);
    // Skin 2 costs 30 and the balance is 5, so the press runs through the refusal and leaves the
    // skin locked.
    tap(2);
    pressMaster();  // too few coins: only the bound call and the refusal
    EXPECT_EQ(boundCalls, 1);
    EXPECT_EQ(master->onClick.runtimeCount(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid(i)->onClick.runtimeCount(), 1u) << "grid listeners are added once";
}

TEST_F(Selector, GridAndClawListMustMatch) {
    engine::Log::clear();
    // Two claw templates for three skins: indices 0 and 1 work, and 2 is a valid skin without a
    // claw.
    make("SkinSelector", {0, 20, 30}, {}, {.claws = 2});
    EXPECT_TRUE(engine::Log::contains("Canvas/Selector' has 3 skins but the claw spawn point at 'Claw/Spawn' has 2",
                                      engine::LogLevel::Error));
    tap(2);  // the spawn point refuses the index; nothing breaks
    EXPECT_TRUE(engine::Log::contains("selectedCharacterIndex is out of bounds."));
}

// An empty grid has no skin 0 to fall back on, so the start must report it and go on without
// indexing the list.
TEST_F(Selector, EmptyGridAndSecondSelector) {
    engine::Log::clear();
    make("SkinSelector", {});
    EXPECT_TRUE(engine::Log::contains("characterButtons is empty", engine::LogLevel::Error));

    make("SkinSelector", {0, 20}, {}, {.second = true});
    engine::SceneObject* second = engine::world().findObject("Canvas/Selector2");
    ASSERT_NE(second, nullptr);
    // The later selector withdraws and the first keeps Instance; two live ones would both answer
    // the same buttons.
    EXPECT_TRUE(second->isMarkedForDestroy());
    EXPECT_EQ(SkinSelector::Instance.get(), sel());
}

// Every play scene: the grid and the claw list have the same length, and the badge is set at the scene's start.
TEST(SkinsScenes, EveryPlaySceneHasAMatchingGridAndItsBadge) {
    for (const char* scene : {"ZandelScene", "MuscleScene", "DinoScene", "DogsScene", "GigaScene", "TobboScene"}) {
        testing_support::TestEngine eng;
        // Coins go in before the scene loads, because the badge is decided at its start. The log
        // is then cleared so that the checks below see only the messages of this scene.
        engine::store().setInt("Coins", 20);
        engine::Log::clear();
        std::string err;
        ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
        ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
        eng.frames(3);
        SkinSelector* s = SkinSelector::Instance.get();
        ASSERT_NE(s, nullptr) << scene;
        ASSERT_NE(SpawnClaws::Instance.get(), nullptr) << scene;
        EXPECT_GE(s->characterButtons.size(), 4u) << scene;
        EXPECT_EQ(s->characterButtons.size(), SpawnClaws::Instance->claws.size()) << scene;
        EXPECT_FALSE(engine::Log::contains("must match")) << scene;
        EXPECT_FALSE(engine::Log::contains("has no child")) << scene;
        EXPECT_FALSE(engine::Log::contains("not set in the scene")) << scene;
        for (size_t i = 0; i < s->characterButtons.size(); ++i) {
            // Equal lengths would not reveal two swapped entries. The index ties button and claw
            // together, so both names must carry the same number.
            EXPECT_EQ(s->characterButtons[i].button->object().name(), "Skin" + std::to_string(i)) << scene;
            EXPECT_EQ(SpawnClaws::Instance->claws[i].path, "claws/claw" + std::to_string(i)) << scene;
        }
        engine::SceneObject* badge = eng->world().findObject("Canvas/MenuPanel/SkinsButton/Badge");
        ASSERT_NE(badge, nullptr) << scene;
        // Being active in the hierarchy also requires every parent to be active, so this proves
        // more than the badge's own flag.
        EXPECT_TRUE(badge->activeInHierarchy()) << scene << ": 20 coins pay for the first locked claw";
    }
}
