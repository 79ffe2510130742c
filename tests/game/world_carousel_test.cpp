// The area carousel: which area exists, where it sits, when it slides, and what a completion counts and stores.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/achievements/AchievementManager.h"
#include "game/world/ButtonsManager.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"
#include "tests/game/world_Support.h"

using namespace game;
using namespace world_test;

namespace {

// A missing object counts as not shown, so a true result proves both that it exists and that it is
// active.
bool shown(const char* path) {
    engine::SceneObject* o = engine::findObject(path);
    return o && o->activeSelf();
}
bool revealTakesHits() { return engine::findObject("Canvas/RevealButton")->getComponent<engine::Image>()->hitTest; }
// Index 0 is the fixture's single achievement, "Builder", which counts areas. Its goal of 50 is
// far above what a test completes.
int areaProgress() { return engine::findFirst<AchievementManager>()->achievements.at(0).currentProgress; }
// One name per area manager that exists, so the size tells whether a slide is under way: two areas
// during it, one otherwise.
std::vector<std::string> areaNames() {
    std::vector<std::string> out;
    for (auto* m : engine::findAll<UnlockableObjectsManager>(true)) out.push_back(m->object().name());
    return out;
}
// Leaves one object to reveal by marking the first two unlocked, so it fits areas of three
// objects. 1000 points cover the cost of 100, and the press goes straight to the area without a
// pointer, so no release is sent. The 2.05 s are just enough for the reveal to end, which leaves
// the caller at the start of the pause that follows a completion.
void completeShownArea(WorldFixture& f) {
    auto& a = f.area();
    for (int i = 0; i < 2; ++i) a.objectUnlockedStatus[static_cast<size_t>(i)] = true;
    f.wallet().currentPoints = 1000;
    a.OnRevealButtonPressed();
    f.eng.seconds(2.05);
    ASSERT_TRUE(a.allObjectsRevealed);
}

}  // namespace

TEST_F(WorldFixture, FirstVisitOpensOnThePlayableFirstArea) {
    open();
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 0);
    EXPECT_TRUE(area().isActive);
    EXPECT_FALSE(shown("Canvas/Prev"));
    EXPECT_TRUE(shown("Canvas/Next"));
    EXPECT_EQ(field(carousel(), "areasRemaining"), 3) << "the default is the number of templates";
}

// The entering area is placed 5 units to the right as a child of the carousel, and the carousel
// itself then moves 5 to the left. The new area therefore ends exactly where the old one stood,
// and the carousel's own position keeps the shift.
TEST_F(WorldFixture, NextSlidesTheEnteringAreaInAndDropsTheOldOneAtTheEnd) {
    open();
    engine::Vec3 home = carousel().transform().position();
    carousel().SpawnNextPrefab();
    // The index changes when the slide starts, not when it ends.
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    EXPECT_FALSE(revealTakesHits());
    EXPECT_TRUE(shown("Canvas/Prev"));
    ASSERT_EQ(areaNames().size(), 2u);
    engine::SceneObject* entering = engine::findObject("Carousel/AreaA1");
    ASSERT_NE(entering, nullptr);
    EXPECT_NEAR(entering->transform().position().x, home.x + 5, 1e-4);
    eng.frames(1);
    carousel().SpawnNextPrefab();  // ignored while the slide runs
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    eng.seconds(0.5);
    // Half of the 1 s slide is 2.5 units. The single frame run above can add about 5 / 60 = 0.083,
    // which the tolerance of 0.1 allows for.
    EXPECT_NEAR(carousel().transform().position().x, home.x - 2.5, 0.1);
    eng.seconds(0.55);
    EXPECT_NEAR(carousel().transform().position().x, home.x - 5, 1e-4);
    EXPECT_NEAR(entering->transform().position().x, home.x, 1e-4);
    EXPECT_EQ(areaNames(), std::vector<std::string>{"AreaA1"});
    EXPECT_TRUE(revealTakesHits());
    EXPECT_TRUE(shown("Canvas/Prev"));
    EXPECT_TRUE(shown("Canvas/Next"));

    // Later slides take 0.3 s; the previous arrow hides as the slide back begins.
    carousel().SpawnPreviousPrefab();
    EXPECT_FALSE(shown("Canvas/Prev"));
    // The two checks lie on either side of 0.3 s, at 0.25 and 0.35.
    eng.seconds(0.25);
    EXPECT_TRUE(carousel().IsMoving());
    eng.seconds(0.1);
    EXPECT_FALSE(carousel().IsMoving());
    EXPECT_EQ(areaNames(), std::vector<std::string>{"AreaA0"});
    EXPECT_FALSE(eng->store().hasKey("LastPrefabIndex")) << "the arrows store nothing";
}

TEST_F(WorldFixture, AnAreaEnteredFromAnIncompleteOneShowsItsLockedLook) {
    open("W", 100);
    carousel().SpawnNextPrefab();
    eng.seconds(1.1);
    auto& a = area();
    EXPECT_FALSE(a.isActive);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(objectOf(a, 0)->activeSelf());
    auto* ground = a.object().child("Ground")->getComponent<engine::Renderer>();
    // The template sets 1, so 0.02 must have been written by the locked area.
    EXPECT_FLOAT_EQ(ground->material().getFloat("_Unlocked"), 0.02f);
    EXPECT_EQ(onDisk()["A1ObjectActive"], 0);
    // The call goes past the button, so the area itself has to refuse it. The wallet holds exactly
    // the price of one object, so a reveal that started by mistake could be paid for and would
    // show in the points.
    a.OnRevealButtonPressed();
    eng.frames(2);
    EXPECT_FALSE(a.IsRevealInProgress());
    EXPECT_EQ(wallet().currentPoints, 100);
}

TEST_F(WorldFixture, CompletingAnAreaCountsItStoresTheNextAndSlidesOnAfterThePause) {
    // The sound setting has to be on before the scene starts for the carousel's sound to be heard
    // below.
    eng->store().setInt("SoundOn", 1);
    open("W", 0);
    completeShownArea(*this);
    EXPECT_EQ(eng->store().getInt("areasRemainingKey"), 2);
    EXPECT_EQ(areaProgress(), 1);
    // The next index is stored at the completion, while the old area is still on show. This is
    // what lets a player leave during the pause.
    EXPECT_EQ(onDisk()["LastPrefabIndex"], 1);
    EXPECT_EQ(onDisk()["Builder_progress"], 1) << "the registry saved right after the report";
    EXPECT_TRUE(engine::findObject("Fx1")->getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(engine::findObject("Fx2")->getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(engine::findObject("Carousel")->getComponent<engine::SoundSource>()->isPlaying());
    // For 1.5 s the arrows do nothing; then the slide takes the first slide's 1 s plus 0.3 s.
    carousel().SpawnNextPrefab();
    carousel().SpawnPreviousPrefab();
    eng.seconds(1.4);
    // Had either arrow call above been accepted, a slide would be running by now and two areas
    // would exist.
    EXPECT_FALSE(carousel().IsMoving());
    EXPECT_EQ(areaNames().size(), 1u);
    eng.seconds(0.15);
    EXPECT_TRUE(carousel().IsMoving());
    eng.seconds(1.2);
    EXPECT_TRUE(carousel().IsMoving());
    eng.seconds(0.15);
    EXPECT_FALSE(carousel().IsMoving());
    // 1 and not 2, so the arrow presses made in the pause were dropped and not kept for later.
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    EXPECT_TRUE(area().isActive) << "entered from a complete area";
    EXPECT_EQ(onDisk()["A1ObjectActive"], 1);
}

TEST_F(WorldFixture, LeavingDuringThePauseReopensOnTheNextAreaPlayable) {
    open("W", 0);
    completeShownArea(*this);
    // 0.5 s is well inside the 1.5 s pause, so the slide has not begun. Opening the scene again
    // keeps the store, and with it the index and the completed first area.
    eng.seconds(0.5);
    open("W", 0);
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    EXPECT_TRUE(area().isActive);
    EXPECT_EQ(areaNames(), std::vector<std::string>{"AreaA1"});
}

TEST_F(WorldFixture, TheLastAreaCountsItsCompletionButNothingSlides) {
    open("WOne", 0);
    EXPECT_FALSE(shown("Canvas/Prev"));
    EXPECT_FALSE(shown("Canvas/Next"));
    completeShownArea(*this);
    // 3 s is longer than the 1.5 s pause plus the longest slide of 1.3 s, so a slide that was
    // wrongly scheduled would have run. With no next area the stored index stays 0.
    eng.seconds(3);
    EXPECT_FALSE(carousel().IsMoving());
    EXPECT_EQ(eng->store().getInt("areasRemainingKey"), 0);
    EXPECT_EQ(onDisk()["LastPrefabIndex"], 0);
}

TEST_F(WorldFixture, AStoredAreaIndexOutsideTheListIsClampedAndAnEmptyListShowsNothing) {
    struct Case {
        int stored;
        int opens;
    };
    // With three templates the valid indices are 0 to 2: 5 is brought down to 2, -3 up to 0, and 2
    // is kept.
    for (const Case& c : {Case{5, 2}, Case{-3, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        eng->store().setInt("LastPrefabIndex", c.stored);
        engine::Log::clear();
        open();
        EXPECT_EQ(carousel().CurrentPrefabIndex(), c.opens);
        EXPECT_NE(carousel().CurrentPrefabInstance(), nullptr);
        // The warning must appear exactly when the index was changed, so the valid case also
        // checks that there is none.
        EXPECT_EQ(engine::Log::contains("outside", engine::LogLevel::Warning), c.stored != c.opens);
    }
    engine::Log::clear();
    open("WNone");
    EXPECT_EQ(carousel().CurrentPrefabInstance(), nullptr);
    EXPECT_TRUE(engine::Log::contains("no area templates", engine::LogLevel::Error));
    carousel().SpawnNextPrefab();
    carousel().SpawnPreviousPrefab();
    carousel().CurrentComplete();
    // Long enough for a slide delayed by the 1.5 s pause to begin, in case the completion above
    // had scheduled one.
    eng.seconds(2);
    // The store still holds 2 from the last case and there is no list to clamp it to, so the test
    // asks only that the index is not negative.
    EXPECT_GE(carousel().CurrentPrefabIndex(), 0);
}

TEST_F(WorldFixture, TheArrowsWaitForTheShownAreasReveal) {
    open("W", 1000);
    auto& a = area();
    // A release off the button leaves the reveal running: a second finger on an arrow must not slide it away.
    pointerDownOnReveal();
    // The press has to be taken in by a frame before a reveal can start, and the release comes
    // after it has.
    eng.frames(5);
    pointerUpAway();
    eng.frames(1);
    ASSERT_TRUE(a.IsRevealInProgress());
    engine::Pointer::feedTouch(1, engine::Touch::Phase::Began, {500, 480});
    carousel().SpawnNextPrefab();
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 0);
    EXPECT_FALSE(carousel().IsMoving());
    eng.seconds(2.1);
    EXPECT_FALSE(a.IsRevealInProgress());
    // The second touch was never lifted, so it is the end of the reveal that frees the arrows, not
    // the end of the touch.
    carousel().SpawnNextPrefab();
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
}

TEST_F(WorldFixture, ACompletionDuringASlideBackNeverTakesTheIndexBelowZero) {
    open();
    carousel().SpawnNextPrefab();
    eng.seconds(1.05);
    carousel().SpawnPreviousPrefab();  // sliding to area 0
    // The slide back has already set the index to 0, though area 1 is still leaving. Counting on
    // from that target gives 0 + 1 = 1.
    carousel().CurrentComplete();      // reported by an area while the slide runs: advances from the target
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    eng.seconds(0.65);                 // the slide (0.3 s, plus 0.3 for the completion) ends; the arrows act again
    ASSERT_FALSE(carousel().IsMoving());
    // Steps back once more from 1. If the completion had upset the index, this is where it could
    // fall to -1.
    carousel().SpawnPreviousPrefab();
    EXPECT_GE(carousel().CurrentPrefabIndex(), 0);
    EXPECT_NE(carousel().CurrentPrefabInstance(), nullptr);
}

TEST_F(WorldFixture, WithoutRegistryButtonsManagerOrArrowsTheCarouselLogsAndGoesOn) {
    open("W", 0);
    engine::Log::clear();
    for (const char* path : {"Registry", "Canvas/Next", "Canvas/Prev"}) engine::destroy(engine::findObject(path));
    // Only the component goes, not the Managers object: the wallet sits on the same object, and
    // completeShownArea needs it.
    engine::destroy(engine::findObject("Managers")->getComponent<ButtonsManager>());
    // Lets the removals take effect before the area completes, so the completion meets a scene
    // that really lacks them.
    eng.frames(1);
    completeShownArea(*this);
    EXPECT_TRUE(engine::Log::contains("no achievement registry", engine::LogLevel::Warning));
    eng.seconds(3);
    EXPECT_EQ(carousel().CurrentPrefabIndex(), 1);
    EXPECT_FALSE(carousel().IsMoving());
    EXPECT_EQ(areaNames(), std::vector<std::string>{"AreaA1"});
}
