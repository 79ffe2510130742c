// The world-building scene's wallet and buttons, and each area's stored state as the area shows it at its start.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/world/ButtonsManager.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RevealMath.h"
#include "game/world/UnlockableObjectsManager.h"
#include "tests/game/world_Support.h"

using namespace game;
using namespace world_test;

namespace {

// These helpers look the object up on every call, so they stay valid after a scene is loaded
// again. The path has to exist.
std::string text(const char* path) { return engine::findObject(path)->getComponent<engine::Text>()->getText(); }
engine::Button& revealButton() { return *engine::findObject("Canvas/RevealButton")->getComponent<engine::Button>(); }
engine::Slider& bar() { return *engine::findObject("Canvas/OverallProgressBar")->getComponent<engine::Slider>(); }
// The bar counts as shown at alpha 1 and hidden at alpha 0.
float barAlpha() { return engine::findObject("Canvas/OverallProgressBar")->getComponent<engine::PanelGroup>()->alpha; }

}  // namespace

TEST_F(WorldFixture, WalletLoadsTheStoredOrangesAndASecondWalletRemovesItself) {
    open("W", 345);
    EXPECT_EQ(wallet().currentPoints, 345);
    EXPECT_EQ(text("Canvas/Points"), "345");
    // The address is kept because an equal point count would not prove that the first wallet is
    // the one that survived.
    PlayerPointsManager* first = &wallet();
    eng.build(R"({"name": "Extra", "components": [{"type": "PlayerPointsManager"}]})");
    eng.frames(1);
    EXPECT_EQ(PlayerPointsManager::Instance.get(), first);
    EXPECT_EQ(engine::findObject("Extra"), nullptr);

    // Loading again without a save in between must leave the value as it was.
    wallet().LoadPoints();
    EXPECT_EQ(wallet().currentPoints, 345);
    // 12 differs from the 345 stored at the start, so finding it on disk proves that SavePoints
    // wrote it.
    wallet().currentPoints = 12;
    wallet().SavePoints();
    eng.frames(1);
    EXPECT_EQ(onDisk()["orangesKey"], 12);
}

TEST_F(WorldFixture, AddPointsShowsAtOnceAndIsStoredOnlyByTheNextAreaSave) {
    open("W", 5);
    auto* buttons = ButtonsManager::Instance.get();
    // Each call adds 1000, so 5 becomes 2005 after two.
    buttons->AddPoints();
    buttons->AddPoints();
    EXPECT_EQ(text("Canvas/Points"), "2005");
    eng.frames(1);
    // Reads the store in memory, not the file, so this also rules out a value that was set but not
    // yet written.
    EXPECT_EQ(eng->store().getInt("orangesKey"), 5) << "nothing stored by the button itself";
    area().Activate();  // an area save
    eng.frames(1);
    EXPECT_EQ(onDisk()["orangesKey"], 2005);
}

TEST_F(WorldFixture, RevealButtonHitsFollowTheSlideSwitches) {
    open();
    auto* buttons = ButtonsManager::Instance.get();
    auto& image = *engine::findObject("Canvas/RevealButton")->getComponent<engine::Image>();
    // Each switch is called twice to show that it sets a state. A toggle would be back on after
    // two calls to RevealButtonOff, and a counter could disagree after a repeated call.
    buttons->RevealButtonOff();
    buttons->RevealButtonOff();
    EXPECT_FALSE(image.hitTest);
    buttons->RevealButtonOn();
    buttons->RevealButtonOn();
    EXPECT_TRUE(image.hitTest);
}

TEST_F(WorldFixture, BackToGameLoadsTheStoredModeOrTheFirstOne) {
    struct Case {
        int stored;  // -1: nothing stored
        int loads;
    };
    // Modes 1 to 6 are the play scenes and load as stored. Anything else falls back to 1: 0 is the
    // title, 7 is this world scene itself, and 99 and -4 are outside the build list.
    const Case cases[] = {{3, 3}, {-1, 1}, {2, 2}, {6, 6}, {0, 1}, {7, 1}, {99, 1}, {-4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The previous case ended in a play scene without objects, so the world scene has to be
        // opened again to have a ButtonsManager.
        open();
        // The store outlives the scene, so the value of the case before must be deleted to get a
        // true "nothing stored". This marker makes -1 itself untestable as a stored mode; -4
        // covers the negatives.
        if (c.stored == -1) eng->store().deleteKey("modesKey");
        else eng->store().setInt("modesKey", c.stored);
        ButtonsManager::Instance->BackToGame();
        eng.frames(1);
        EXPECT_EQ(engine::Scenes::activeIndex(), c.loads);
    }
}

TEST_F(WorldFixture, FirstVisitShowsEverythingHiddenAndStoresThePlayableArea) {
    open("W", 0);
    auto& a = area();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fillRateOf(a, i), 1.0f);
        EXPECT_EQ(labelOf(a, i), "0%");
        // Only the first object that is still locked is in play, so only it has a visible label
        // and the Active trigger.
        EXPECT_EQ(labelShown(a, i), i == 0);
        EXPECT_EQ(triggered(a, i, "Active"), i == 0);
        // Moving belongs to unlocked objects, and on a first visit there are none.
        EXPECT_FALSE(triggered(a, i, "Moving"));
    }
    EXPECT_EQ(text("Canvas/NameOfArea"), "Area A0");
    EXPECT_FLOAT_EQ(bar().value(), 0.0f);
    EXPECT_FLOAT_EQ(barAlpha(), 1.0f);
    EXPECT_TRUE(revealButton().interactable());
    // No further frame is needed here: the area's start, inside open(), has already saved and the
    // file is written.
    engine::Json disk = onDisk();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(disk["A0Object" + std::to_string(i) + "Unlocked"], 0);
        // The stored value is the hidden share, so 1.0 means nothing is revealed and matches the
        // label "0%".
        EXPECT_EQ(disk["A0Object" + std::to_string(i) + "RevealPercentage"], 1.0);
    }
    EXPECT_EQ(disk["A0ObjectActive"], 1);
    EXPECT_EQ(disk["orangesKey"], 0);
}

TEST_F(WorldFixture, StoredProgressShowsOnTheObjectsLabelsAndBar) {
    // The progress must be in the store before open(), because the area reads it at its start.
    eng->store().setInt("A0Object0Unlocked", 1);
    eng->store().setFloat("A0Object0RevealPercentage", 0);
    eng->store().setFloat("A0Object1RevealPercentage", 0.4f);
    eng->store().setInt("A0Object2Unlocked", 2);  // only 1 reads as unlocked
    open();
    auto& a = area();
    EXPECT_TRUE(triggered(a, 0, "Active"));
    EXPECT_TRUE(triggered(a, 0, "Moving"));
    EXPECT_FALSE(labelShown(a, 0));
    EXPECT_TRUE(triggered(a, 1, "Active"));
    EXPECT_TRUE(labelShown(a, 1));
    // The label shows the complement of the stored share: 1 - 0.4 = 0.6, so "60%".
    EXPECT_EQ(labelOf(a, 1), "60%");
    EXPECT_FLOAT_EQ(fillRateOf(a, 1), 0.4f);
    // Object 2 is locked and object 1 comes before it, so its label stays hidden. Its stored 2
    // must not count as unlocked.
    EXPECT_FALSE(labelShown(a, 2));
    EXPECT_FALSE(a.objectUnlockedStatus[2]);
    // The bar is the mean over all objects: 1 for the unlocked one, 0.6 for the partly revealed
    // one and 0 for the last, which is 1.6 / 3, about 0.533.
    EXPECT_NEAR(bar().value(), (1 + 0.6 + 0) / 3, 1e-5);
}

TEST_F(WorldFixture, AnAreaLoadedCompleteHidesTheBarAndLabelsAndTheButtonGoesOff) {
    for (int i = 0; i < 3; ++i) {
        eng->store().setInt("A0Object" + std::to_string(i) + "Unlocked", 1);
        eng->store().setFloat("A0Object" + std::to_string(i) + "RevealPercentage", 0);
    }
    open();
    auto& a = area();
    // No key for the whole area was stored, so completeness has to be worked out from the objects'
    // own entries.
    EXPECT_TRUE(a.allObjectsRevealed);
    EXPECT_FLOAT_EQ(barAlpha(), 0.0f);
    EXPECT_FALSE(revealButton().interactable());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(labelShown(a, i)) << i;
}

TEST_F(WorldFixture, AnAreaWithNoObjectsIsCompleteAndStoresOnlyTheWallet) {
    open("WEmptyFirst", 40);
    auto& a = area();
    // With no objects, none is left to reveal, so the area counts as complete. The bar's mean
    // would divide by zero and is expected to stay at 0.
    EXPECT_TRUE(a.allObjectsRevealed);
    EXPECT_FLOAT_EQ(barAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(bar().value(), 0.0f) << "no mean over no objects";
    EXPECT_FALSE(revealButton().interactable());
    engine::Json disk = onDisk();
    // An area with objects stores this key, as "A0ObjectActive" shows on a first visit.
    EXPECT_FALSE(disk.contains("EObjectActive"));
    EXPECT_EQ(disk["orangesKey"], 40);
}

TEST_F(WorldFixture, AMissingSceneObjectIsLoggedOrSkippedAndTheAreaStillLoads) {
    std::string err;
    // The scene is loaded by hand because open() would also run a frame, and the area would then
    // start while the bar, label and button were still there.
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("W", err)) << err;
    // A scene without the bar, the name label and the reveal button.
    for (const char* path : {"Canvas/OverallProgressBar", "Canvas/NameOfArea", "Canvas/RevealButton"})
        engine::destroy(engine::findObject(path));
    engine::destroy(engine::findObject("Carousel"));
    eng.frames(1);
    // Cleared after the frame that carries out the removals, so the warnings checked below can
    // only come from the Lonely area.
    engine::Log::clear();
    eng.build(R"({"name": "Lonely", "components": [{"type": "UnlockableObjectsManager", "managerID": "L"}]})");
    eng.frames(1);
    EXPECT_TRUE(engine::Log::contains("Overall Progress Bar not found in the scene.", engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::contains("no area carousel", engine::LogLevel::Warning));
}

TEST(WorldRevealMath, LabelsRoundHalvesAwayFromZeroAndChargesRoundHalvesToEven) {
    struct Label {
        float shown;
        const char* text;
    };
    // 0.375, 0.125 and 0.625 are exact in binary, so 37.5, 12.5 and 62.5 are true halves. Rounding
    // to even would give 12 and 62, so those two rows tell the rules apart; 37.5 gives 38 either
    // way. Values below 0 and above 1 are not clamped.
    for (const Label& c : {Label{0.375f, "38%"}, Label{0.125f, "13%"}, Label{0.625f, "63%"}, Label{0.0f, "0%"},
                           Label{1.0f, "100%"}, Label{0.25f, "25%"}, Label{-0.125f, "-13%"}, Label{1.5f, "150%"}})
        EXPECT_EQ(reveal::percentLabel(c.shown), c.text) << c.shown;
    struct Charge {
        int wallet;
        double consumed;
        int left;
    };
    // 2.5 rounds to the even 2 and leaves 8, 3.5 rounds to 4 and leaves 6, and 0.5 rounds to 0 and
    // leaves the wallet whole. The wallet stops at 0 when the charge is larger, even for 1e30,
    // which no int can hold.
    for (const Charge& c : {Charge{10, 2.5, 8}, Charge{10, 3.5, 6}, Charge{10, 0.49, 10}, Charge{10, 0.5, 10},
                            Charge{10, 1.5, 8}, Charge{5, 9.0, 0}, Charge{5, 1e30, 0}})
        EXPECT_EQ(reveal::walletAfter(c.wallet, c.consumed), c.left) << c.consumed;
}
