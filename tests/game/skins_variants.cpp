// The earlier skin selector forms and the kept-alive coin holder, on fixture scenes (no shipped scene has them).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/play/FruitManager.h"
#include "game/play/ScoreManager.h"
#include "game/skins/CurrencyManager.h"
#include "game/skins/SkinSelectofr.h"
#include "game/skins/SkinSelectord.h"
#include "game/skins/SpawnClaws.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_TestSupport.h"
#include "tests/game/skins_Fixture.h"

using namespace game;
using skins_test::FixtureOptions;
using skins_test::SkinsFixture;

namespace {

// The two forms are reached through their common SkinGrid type, so one test body can serve both.
// This grid() hides the fixture's grid(int) inside these tests; tap still uses the fixture's own.
struct Variants : SkinsFixture {
    game::SkinGrid* grid() { return dynamic_cast<game::SkinGrid*>(selector()); }
};

// The tests for behaviour the forms share loop over these type names; where the forms differ, a
// test names one of them.
const char* kVariants[] = {"SkinSelectofr", "SkinSelectord"};

FixtureOptions dataImages() {
    FixtureOptions o;
    o.imagesInData = true;  // the second form takes them from data; the first ignores them
    return o;
}

}  // namespace

// Unlike the selector used in the play scenes, these forms leave the master button visible from
// the start, with the caption for the skin in use and no price.
TEST_F(Variants, StartLogsTheBalanceShowsTheGridAndNoBadge) {
    for (const char* type : kVariants) {
        // Emptied for each form, so a message left by the first cannot satisfy the check on the
        // second.
        engine::Log::clear();
        make(type, {0, 20}, [] { engine::store().setInt("Coins", 7); }, dataImages());
        SCOPED_TRACE(type);
        EXPECT_TRUE(engine::Log::contains("bani7", engine::LogLevel::Info));
        EXPECT_EQ(picture(0), "sk/sel0");
        EXPECT_EQ(picture(1), "sk/lock1");
        EXPECT_TRUE(checked(0) && cerc(0));
        EXPECT_EQ(caption(), "Selected");
        EXPECT_EQ(masterPicture(), "sk/mSelected");
        EXPECT_FALSE(priceShown());
        EXPECT_TRUE(masterShown()) << "the variants never show or hide the master button's object";
        EXPECT_EQ(master->onClick.runtimeCount(), 1u);
    }
}

// In this form a tap only previews: the claw changes and the button offers the skin, but the
// store, the picture and the check mark stay as they were. The press on the master button is what
// puts the skin in use and saves it.
TEST_F(Variants, FirstFormOffersAnUnlockedSkinAndStoresItOnlyWhenPressed) {
    make("SkinSelectofr", {0, 20, 30}, [] { engine::store().setInt("UnlockedCharacters1", 1); });
    tap(1);
    EXPECT_EQ(spawn->CurrentSpawnedObject()->name(), "Claw1");
    EXPECT_TRUE(fm->inSkinsmenu);
    EXPECT_EQ(caption(), "Select");
    EXPECT_EQ(masterPicture(), "sk/mUnlocked");
    EXPECT_FALSE(engine::store().hasKey("SelectedCharacter"));
    EXPECT_EQ(picture(1), "sk/unl1");
    EXPECT_TRUE(checked(0));

    engine::Log::clear();
    pressMaster();
    EXPECT_TRUE(engine::Log::contains("Character Selected: 1", engine::LogLevel::Info));
    EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 1);
    // A store that is not dirty has nothing left to write, so the choice has already been flushed
    // by the end of the press.
    EXPECT_FALSE(engine::store().dirty());
    EXPECT_EQ(caption(), "Selected");
    EXPECT_EQ(picture(1), "sk/sel1");
    EXPECT_TRUE(checked(1));

    tap(2);  // locked: the offer is the same in every form
    EXPECT_EQ(caption(), "Unlock");
    EXPECT_EQ(masterPicture(), "sk/mLocked");
    EXPECT_EQ(priceLabel(), "30");
    EXPECT_TRUE(priceShown());
}

// Here a tap on an unlocked skin selects and stores it without the master button. As each redraw
// also previews, the one at the start already sets inSkinsmenu.
TEST_F(Variants, SecondFormStoresATappedUnlockedSkinAndPreviewsOnEveryRedraw) {
    make("SkinSelectord", {0, 20}, [] { engine::store().setInt("UnlockedCharacters1", 1); }, dataImages());
    EXPECT_TRUE(fm->inSkinsmenu) << "its start previews the skin in use";
    engine::SceneObject* shown = spawn->CurrentSpawnedObject();
    tap(1);
    EXPECT_TRUE(shown->isMarkedForDestroy());
    EXPECT_EQ(spawn->CurrentSpawnedObject()->name(), "Claw1");
    EXPECT_EQ(engine::store().getInt("SelectedCharacter"), 1);
    EXPECT_EQ(caption(), "Selected");
    EXPECT_TRUE(checked(1));
    // The frames give the controller time to hand out a piece; none comes because the preview flag
    // was set from the start.
    eng->frames(3);
    EXPECT_FALSE(fm->currentFruit) << "no claw of this scene got a piece";
}

// This form does not search the children for its images, so the pictures stay unset when the data
// names none. The master button does not depend on them and still follows the tap.
TEST_F(Variants, SecondFormWithoutImagesInDataDrawsNothingAndDoesNotCrash) {
    make("SkinSelectord", {0, 20});
    EXPECT_EQ(picture(0), "") << "no image was looked up from the children";
    tap(1);
    EXPECT_EQ(caption(), "Unlock");
}

// With the order of creation reversed, the first redraw comes before the spawn point is ready. The
// preview has to wait for it, or the flag would never reach the controller and a piece would drop
// in the panel.
TEST_F(Variants, SecondFormStartedBeforeTheSpawnPointPreviewsOnceItHasStarted) {
    FixtureOptions o = dataImages();
    o.selectorFirst = true;
    engine::Log::clear();
    make("SkinSelectord", {0, 20}, [] {
        engine::store().setInt("SelectedCharacter", 1);
        engine::store().setInt("UnlockedCharacters1", 1);
    }, o);
    // These frames let the spawn point finish its start and the delayed preview run.
    eng->frames(2);
    ASSERT_NE(spawn->CurrentSpawnedObject(), nullptr);
    EXPECT_EQ(spawn->CurrentSpawnedObject()->name(), "Claw1");
    EXPECT_TRUE(fm->inSkinsmenu) << "the preview reached the drop controller";
    EXPECT_FALSE(engine::Log::contains("no FruitManager"));
    eng->frames(3);
    EXPECT_FALSE(fm->currentFruit);
}

// These forms keep their own copy of the balance and pay from it: 500 less 200 gives 300 in the
// grid and on disk, while the score manager still holds the 500 it had.
TEST_F(Variants, UnlockPaysFromTheOwnBalanceInTheSameFlush) {
    for (const char* type : kVariants) {
        SCOPED_TRACE(type);
        make(type, {0, 200}, [] { engine::store().setInt("Coins", 500); }, dataImages());
        tap(1);
        // The balance is logged at the start too. Clearing after the tap makes sure that the
        // message found below comes from the press.
        engine::Log::clear();
        pressMaster();
        EXPECT_TRUE(engine::Log::contains("bani500", engine::LogLevel::Info));
        EXPECT_TRUE(engine::Log::contains("Character Unlocked: 1", engine::LogLevel::Info));
        EXPECT_EQ(grid()->Coins(), 300);
        eng->frames(1);
        engine::KeyValueStore disk(eng->dataDir());
        EXPECT_EQ(disk.getInt("Coins"), 300);
        EXPECT_EQ(disk.getInt("UnlockedCharacters1"), 1);
        EXPECT_EQ(disk.getInt("SelectedCharacter"), 1);
        EXPECT_EQ(ScoreManager::Instance->coins, 500) << "the score manager is not told";
        EXPECT_TRUE(registry->plus.empty()) << "no achievement report";
        EXPECT_EQ(picture(1), "sk/sel1");
    }
}

// The balance is one coin below the price of 200, the closest case that must still be refused.
TEST_F(Variants, TooFewCoinsChangesNothing) {
    for (const char* type : kVariants) {
        SCOPED_TRACE(type);
        make(type, {0, 200}, [] { engine::store().setInt("Coins", 199); }, dataImages());
        tap(1);
        engine::Log::clear();
        pressMaster();
        EXPECT_TRUE(engine::Log::contains("bani199"));
        EXPECT_TRUE(engine::Log::contains("Not enough coins to unlock this character.", engine::LogLevel::Info));
        EXPECT_FALSE(engine::store().hasKey("UnlockedCharacters1"));
        EXPECT_EQ(engine::store().getInt("Coins"), 199);
        EXPECT_EQ(caption(), "Unlock");
    }
}

// Index 9 in a grid of two falls back to skin 0 in both forms, with the error that names the size
// of the grid.
TEST_F(Variants, StoredSkinOutsideTheGridIsSkinZero) {
    for (const char* type : kVariants) {
        engine::Log::clear();
        make(type, {0, 20}, [] { engine::store().setInt("SelectedCharacter", 9); }, dataImages());
        EXPECT_TRUE(engine::Log::contains("is not a skin of the grid of 2", engine::LogLevel::Error)) << type;
        EXPECT_EQ(grid()->LookedAt(), 0) << type;
        EXPECT_TRUE(cerc(0)) << type;
    }
}

// The kept-alive coin holder.
struct Currency : ::testing::Test {
    // The engine is made with the fixture, so one test can call make more than once and have the
    // holders meet in the same world.
    std::unique_ptr<testing_support::TestEngine> eng = std::make_unique<testing_support::TestEngine>();
    CurrencyManager* make(int stored) {
        // The key must be set before the build, since the holder reads its balance as it starts.
        engine::store().setInt("Coins", stored);
        auto roots = eng->build(R"([{"name": "Wallet", "components": [{"type": "CurrencyManager"}]}])");
        return roots.empty() ? nullptr : roots[0]->getComponent<CurrencyManager>();
    }
    // Opens the directory afresh on every call. The default of -1 marks a key that was never
    // written, which 0 could not do because it is a valid balance.
    int onDisk() { return engine::KeyValueStore(eng->dataDir()).getInt("Coins", -1); }
};

TEST_F(Currency, SpendExactlyTheBalanceOrOneMore) {
    CurrencyManager* c = make(40);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCoins(), 40);
    engine::Log::clear();
    EXPECT_FALSE(c->SpendCoins(41));
    EXPECT_TRUE(engine::Log::contains("Not enough coins to spend!", engine::LogLevel::Warning));
    EXPECT_EQ(c->GetCoins(), 40);
    // The 40 from make was set in memory and never flushed, so a missing key on disk shows that
    // the refused call triggered no write.
    EXPECT_EQ(onDisk(), -1) << "nothing stored";
    EXPECT_TRUE(c->SpendCoins(40));
    EXPECT_EQ(c->GetCoins(), 0);
    eng->frames(1);
    EXPECT_EQ(onDisk(), 0);
}

// Each call adds 100: 5 becomes 105 and then 205. The frame after each lets the flush happen, so
// both amounts are seen on disk separately.
TEST_F(Currency, AddTwiceStoresEachTime) {
    CurrencyManager* c = make(5);
    c->AddCoins();
    eng->frames(1);
    EXPECT_EQ(onDisk(), 105);
    c->AddCoins();
    eng->frames(1);
    EXPECT_EQ(onDisk(), 205);
    EXPECT_EQ(c->GetCoins(), 205);
}

TEST_F(Currency, LivesOnAcrossLoadsAndReadsTheKeyOnlyOnce) {
    CurrencyManager* c = make(10);
    std::string err;
    ASSERT_TRUE(eng->get().scenes().loadBuildList(err)) << err;
    // Loading another scene drops the objects of the old one, so the holder survives only if it is
    // kept alive across loads.
    ASSERT_TRUE(eng->get().scenes().loadNow("TitleScene", err)) << err;
    eng->frames(2);
    ASSERT_EQ(CurrencyManager::Instance.get(), c) << "kept alive";
    engine::store().setInt("Coins", 999);  // another writer; the holder does not see it
    CurrencyManager* second = make(999);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->object().isMarkedForDestroy()) << "a newcomer removes itself";
    // Removal is deferred: the newcomer is only marked at first, and this frame clears it away
    // before the holders are counted.
    eng->frames(1);
    EXPECT_EQ(CurrencyManager::Instance.get(), c);
    EXPECT_EQ(engine::world().findAll<CurrencyManager>().size(), 1u);
    // Still the 10 read at its own start: neither the 999 in the store nor the newcomer that
    // started with it has changed the first holder.
    EXPECT_EQ(c->GetCoins(), 10);
}
