// Holding the reveal button: what a press may spend, how the object and the wallet move, and how it ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "game/world/CoinSpawner.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"
#include "tests/game/world_Support.h"

using namespace game;
using namespace world_test;

namespace {

// Reads the manager's own flag by name; IsRevealInProgress() is a separate question, which still
// answers yes between a release and the end step.
bool revealing(UnlockableObjectsManager& a) { return field(a, "isRevealing").get<bool>(); }

}  // namespace

// An object here costs 100 and takes 2 s, so one step of 1/60 s reveals 1/120 of it. A wallet of
// 30 buys 0.3 of the object, which is 36 steps.
TEST_F(WorldFixture, ABudgetLimitedPressChargesInProportionAndEndsByItself) {
    open("W", 30);
    auto& a = area();
    pointerDownOnReveal();
    eng.frames(1);  // taken in and the first step run: 1 of 18 steps of 0.3 s
    ASSERT_TRUE(revealing(a));
    EXPECT_TRUE(triggered(a, 0, "Unlocking"));
    // Together with the first step this makes 18: 18/120 = 0.15 revealed, and 0.15 of 100 is the
    // 15 oranges charged.
    eng.frames(17);
    EXPECT_NEAR(a.RevealPercentage(0), 0.85f, 1e-4);
    EXPECT_EQ(labelOf(a, 0), "15%");
    EXPECT_EQ(wallet().currentPoints, 15);
    eng.frames(30);  // held on: the budget runs out and the press ends though the finger stays down
    EXPECT_FALSE(a.IsRevealInProgress());
    EXPECT_EQ(wallet().currentPoints, 0);
    // The step that uses up the budget may pass 0.7 by a fraction of a step, so the result is
    // bounded by one step (1/120) instead of compared exactly. The wallet still ends at 0, not
    // below.
    EXPECT_LT(a.RevealPercentage(0), 0.7f);
    EXPECT_GT(a.RevealPercentage(0), 0.7f - 1.0f / 120 - 1e-4);
    EXPECT_FALSE(a.objectUnlockedStatus[0]);
    EXPECT_TRUE(triggered(a, 0, "BackToIdle"));
    engine::Json disk = onDisk();
    EXPECT_EQ(disk["orangesKey"], 0);
    EXPECT_NEAR(disk["A0Object0RevealPercentage"].get<double>(), a.RevealPercentage(0), 1e-6);
    a.OnRevealButtonPressed();
    EXPECT_FALSE(revealing(a)) << "an empty wallet refuses";
}

TEST_F(WorldFixture, AFullPressCompletesTheObjectAndPassesTheTurnToTheNext) {
    open("W", 500);
    auto& a = area();
    a.OnRevealButtonPressed();
    // The reveal needs 2 s. The remaining 0.2 s, with no release, is there so that a press that
    // carried on into object 1 would show up in the checks below.
    eng.seconds(2.2);
    EXPECT_TRUE(a.objectUnlockedStatus[0]);
    EXPECT_FLOAT_EQ(a.RevealPercentage(0), 0.0f);
    EXPECT_EQ(wallet().currentPoints, 400);
    EXPECT_FALSE(labelShown(a, 0));
    EXPECT_TRUE(triggered(a, 0, "Moving"));
    EXPECT_TRUE(triggered(a, 0, "BackToIdle"));
    EXPECT_TRUE(labelShown(a, 1));
    EXPECT_TRUE(triggered(a, 1, "ScaleUp"));
    EXPECT_TRUE(engine::findObject("Canvas/RevealButton")->getComponent<engine::Button>()->interactable());
    EXPECT_EQ(onDisk()["A0Object0Unlocked"], 1);
    EXPECT_EQ(onDisk()["orangesKey"], 400);
    EXPECT_FALSE(a.objectUnlockedStatus[1]) << "holding on does not go on to the next object";
    EXPECT_FLOAT_EQ(a.RevealPercentage(1), 1.0f);
}

TEST_F(WorldFixture, AReleaseOverTheButtonKeepsWhatWasReachedAndTheNextPressGoesOnFromThere) {
    open("W", 1000);
    auto& a = area();
    a.OnRevealButtonPressed();  // the first of 30 steps runs inside the press
    // 1 + 29 steps reveal 30/120 = 0.25, which costs 25.
    eng.frames(29);
    pointerDownOnReveal();      // a second press while the reveal runs is ignored
    eng.frames(0);
    a.OnRevealButtonReleased();
    // The frame after a release only ends the reveal: the values below are still those of 30
    // steps, not 31.
    eng.frames(1);
    EXPECT_FALSE(a.IsRevealInProgress());
    EXPECT_NEAR(a.RevealPercentage(0), 0.75f, 1e-5);
    EXPECT_EQ(labelOf(a, 0), "25%");
    EXPECT_EQ(wallet().currentPoints, 975);
    EXPECT_NEAR(onDisk()["A0Object0RevealPercentage"].get<double>(), 0.75, 1e-5);
    EXPECT_EQ(onDisk()["orangesKey"], 975);

    a.OnRevealButtonPressed();
    // The 0.75 still hidden takes 90 steps, and the press has already run one. After the 90th the
    // reveal still counts as in progress; completion comes in the frames after it. The two presses
    // cost 25 + 75, the same as one full press.
    eng.frames(89);  // 1.5 s in all
    EXPECT_TRUE(a.IsRevealInProgress());
    eng.frames(2);
    EXPECT_TRUE(a.objectUnlockedStatus[0]);
    EXPECT_EQ(wallet().currentPoints, 900);
}

TEST_F(WorldFixture, AReleaseAwayFromTheButtonLetsThePressRunOn) {
    open("W", 1000);
    auto& a = area();
    pointerDownOnReveal();
    eng.frames(10);
    // Lifting the finger elsewhere does not reach the reveal button as a release, so the press
    // goes on until the object is complete or the wallet is used up. With 1000 oranges, completion
    // comes first.
    pointerUpAway();
    eng.frames(2);
    EXPECT_TRUE(a.IsRevealInProgress());
    eng.seconds(2);
    EXPECT_TRUE(a.objectUnlockedStatus[0]);
}

TEST_F(WorldFixture, AOneFrameTapChargesNothing) {
    open("W", 50);
    auto& a = area();
    // At this cost one step is worth 50/120 = 0.42 of an orange, nearer to 0 than to 1, so the
    // whole-number wallet does not move although the progress is kept. At the usual 100 it would
    // be worth 0.83.
    a.unlockableObjects[0].unlockCost = 50;
    a.OnRevealButtonPressed();
    a.OnRevealButtonReleased();
    eng.frames(1);
    EXPECT_NEAR(a.RevealPercentage(0), 1.0f - 1.0f / 120, 1e-6);
    EXPECT_EQ(wallet().currentPoints, 50);
}

TEST_F(WorldFixture, ReleaseAndNewPressInOneFrameRunOneRevealOnTheWallet) {
    open("W", 1000);
    auto& a = area();
    a.OnRevealButtonPressed();
    eng.frames(29);
    // Both within one frame, before the released reveal has run its end step.
    a.OnRevealButtonReleased();
    // A press is refused for as long as IsRevealInProgress() holds, and that lasts until the end
    // step, not just until the release. Were it accepted here, two reveals would charge the same
    // wallet. The refused press is not remembered either: after the next frame nothing is running.
    a.OnRevealButtonPressed();
    EXPECT_TRUE(a.IsRevealInProgress());
    eng.frames(1);
    EXPECT_FALSE(a.IsRevealInProgress()) << "the second press was refused, not started beside the first";
    EXPECT_EQ(wallet().currentPoints, 975);
    EXPECT_NEAR(a.RevealPercentage(0), 0.75f, 1e-5);
    a.OnRevealButtonPressed();
    EXPECT_TRUE(a.IsRevealInProgress()) << "presses are taken again once the end step is done";
}

TEST_F(WorldFixture, RefusedPressesChangeNothing) {
    // The wallet is given to the scene as it opens, while prepare changes the live manager
    // afterwards. The last two cases have 100 oranges, so their refusal cannot come from a lack of
    // money.
    struct Case {
        const char* name;
        int oranges;
        void (*prepare)(UnlockableObjectsManager&);
    };
    const Case cases[] = {
        {"wallet 0", 0, [](UnlockableObjectsManager&) {}},
        {"negative wallet", -5, [](UnlockableObjectsManager&) {}},
        {"not playable", 100, [](UnlockableObjectsManager& a) { a.isActive = false; }},
        {"nothing left", 100, [](UnlockableObjectsManager& a) { a.objectUnlockedStatus.assign(3, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("W", c.oranges);
        auto& a = area();
        c.prepare(a);
        a.OnRevealButtonPressed();
        // A few frames pass so that a reveal started by mistake would have time to trigger the
        // animation or charge something.
        eng.frames(3);
        EXPECT_FALSE(a.IsRevealInProgress());
        EXPECT_FALSE(triggered(a, 0, "Unlocking"));
        // For the negative wallet this also means that -5 stays -5 and is not raised to 0.
        EXPECT_EQ(wallet().currentPoints, c.oranges);
    }
}

// A cost of zero or less lifts the budget limit: the 10 oranges here would pay for only a tenth of
// a normal object. A negative cost gives nothing back, so the wallet stays at 10 for -20 too.
TEST_F(WorldFixture, AFreeObjectRevealsWithoutChargeInItsDuration) {
    for (int cost : {0, -20}) {
        SCOPED_TRACE(cost);
        // Without this the second pass would find object 0 already unlocked by the first.
        eng->store().deleteAll();
        open("W", 10);
        auto& a = area();
        a.unlockableObjects[0].unlockCost = cost;
        a.OnRevealButtonPressed();
        // 60 steps with the one inside the press, which is 1 s of the 2 s. The 62 frames further
        // down cover the other 60 steps and leave two for completion.
        eng.frames(59);
        EXPECT_NEAR(a.RevealPercentage(0), 0.5f, 1e-5);
        EXPECT_EQ(wallet().currentPoints, 10);
        eng.frames(62);
        EXPECT_TRUE(a.objectUnlockedStatus[0]);
        EXPECT_EQ(wallet().currentPoints, 10);
    }
}

TEST_F(WorldFixture, AZeroDurationPressIsPricedAfreshNotFromTheLastPress) {
    open("W", 1000);
    auto& a = area();
    a.OnRevealButtonPressed();
    eng.frames(29);
    a.OnRevealButtonReleased();
    eng.frames(1);  // 0.75 hidden, 25 charged
    ASSERT_EQ(wallet().currentPoints, 975);
    // With no duration to spread it over, the whole purchase happens in a single step: 30 of 100
    // oranges buy 0.3, so 0.75 hidden becomes 0.45.
    a.baseRevealDuration = 0;
    wallet().currentPoints = 30;
    a.OnRevealButtonPressed();
    eng.frames(1);
    EXPECT_NEAR(a.RevealPercentage(0), 0.45f, 1e-5) << "30 oranges reveal 0.3 of the object at once";
    EXPECT_EQ(wallet().currentPoints, 0);
    // A negative duration behaves like zero. The remaining 0.45 costs 45, which leaves 55 of the
    // 100.
    a.baseRevealDuration = -1;
    wallet().currentPoints = 100;
    a.OnRevealButtonPressed();
    eng.frames(1);
    EXPECT_TRUE(a.objectUnlockedStatus[0]);
    EXPECT_EQ(wallet().currentPoints, 55);
}

TEST_F(WorldFixture, CompletingTheLastObjectTellsTheCarouselOnceAndStoresAfterIt) {
    // Set before the scene opens, so the area starts with only its third object left to build.
    eng->store().setInt("A0Object0Unlocked", 1);
    eng->store().setInt("A0Object1Unlocked", 1);
    open("W", 500);
    auto& a = area();
    a.OnRevealButtonPressed();
    // Just past the 2 s reveal. The carousel has begun to move on, but the finished area still
    // exists and can be read through a; once a slide is over, the old area is gone.
    eng.seconds(2.1);
    EXPECT_TRUE(a.allObjectsRevealed);
    // There are three areas, so 2 means one report; a second report would have left 1.
    EXPECT_EQ(field(carousel(), "areasRemaining"), 2);
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    EXPECT_FLOAT_EQ(engine::findObject("Canvas/OverallProgressBar")->getComponent<engine::PanelGroup>()->alpha, 0);
    EXPECT_FALSE(engine::findObject("Canvas/RevealButton")->getComponent<engine::Button>()->interactable());
    engine::Json disk = onDisk();
    EXPECT_EQ(disk["areasRemainingKey"], 2) << "flushed by the area's save right after";
    EXPECT_EQ(disk["LastPrefabIndex"], 1);
    EXPECT_EQ(disk["A0Object2Unlocked"], 1);
}

TEST_F(WorldFixture, AnAreaDestroyedMidRevealStopsItsOrangesAndStoresAWalletThatAgrees) {
    open("W", 1000);
    auto& a = area();
    a.OnRevealButtonPressed();
    // 21 steps so far: 0.175 of the object, worth 17.5 oranges.
    eng.frames(20);
    auto* spawner = engine::findFirst<CoinSpawner>();
    ASSERT_TRUE(spawner->isSpawning());
    // Once the area is gone a must not be used, so the checks below rely on the spawner, the
    // wallet and the stored values.
    engine::destroy(&a.object());
    eng.frames(1);
    EXPECT_FALSE(spawner->isSpawning());
    engine::Json disk = onDisk();
    double p = disk["A0Object0RevealPercentage"].get<double>();
    int left = disk["orangesKey"].get<int>();
    EXPECT_LT(p, 1.0);
    EXPECT_EQ(left, wallet().currentPoints);
    // The stored share times the cost of 100 must match the oranges missing from 1000. Oranges are
    // whole numbers, so the two may differ by up to half an orange.
    EXPECT_NEAR(1000 - left, (1.0 - p) * 100, 0.5 + 1e-4) << "what was charged is what was revealed";
}
