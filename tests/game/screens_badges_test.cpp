// Badges, tap-to-start and the title's physics stop.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Pointer.h"
#include "engine/physics3d/Body3D.h"
#include "game/screens/PlayerManager.h"
#include "game/screens/RedButton.h"
#include "game/screens/RedButtonBuild.h"
#include "game/screens/StopPhisicsStartScene.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Builds the JSON and returns its first root. When the JSON is an array, the other roots exist too
// but have to be found by name; at(0) throws if nothing was built.
SceneObject* one(TestEngine& eng, const std::string& json) { return eng.build(json).at(0); }

// Down and up are fed in separate frames, so each is handled by a frame of its own and one press
// takes two frames.
void press(TestEngine& eng) {
    Pointer::feedDown({100, 100});
    eng.frames(1);
    Pointer::feedUp({100, 100});
    eng.frames(1);
}

}  // namespace

TEST(ScreensBadges, ModesBadgeFollowsItsStoredStateAndIsDismissedForGood) {
    // Only the exact value 2 hides the badge. The row with 3 shows it again, so a rule like "2 or
    // more" would fail here.
    struct Case {
        std::optional<int> stored;
        bool shown;
    } cases[] = {{std::nullopt, true}, {0, true}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // A new engine for each case keeps one case's stored value out of the next, which matters
        // for the absent row.
        TestEngine eng;
        // The key has to be written before the badge is built, because activeSelf is checked with
        // no frame in between.
        if (c.stored) eng->store().setInt("RedButton", *c.stored);
        SceneObject* badge = one(eng, R"({"name": "Badge", "components": [{"type": "RedButton"}]})");
        EXPECT_EQ(badge->activeSelf(), c.shown);
    }
    TestEngine eng;
    SceneObject* badge = one(eng, R"({"name": "Badge", "components": [{"type": "RedButton"}]})");
    badge->getComponent<game::RedButton>()->RedButtonOff();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(eng->store().getInt("RedButton", 0), 2);
    // A later scene's badge stays hidden.
    SceneObject* next = one(eng, R"({"name": "NextBadge", "components": [{"type": "RedButton"}]})");
    EXPECT_FALSE(next->activeSelf());
}

TEST(ScreensBadges, BuildBadgeShowsOnlyWithOrangesAndMoreThanOneAreaLeft) {
    // An absent area count passes as more than one left, as {5, absent} shows. The limit lies
    // between 2 (shown) and 1 (hidden), and a negative orange count such as -3 hides the badge
    // like 0 does.
    struct Case {
        int oranges;
        std::optional<int> areas;
        bool shown;
    } cases[] = {{0, std::nullopt, false}, {0, 2, false}, {0, 5, false}, {5, std::nullopt, true},
                 {5, 2, true},            {5, 1, false}, {5, 0, false}, {-3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oranges) + " oranges, areas " + (c.areas ? std::to_string(*c.areas) : "absent"));
        TestEngine eng;
        eng->store().setInt("orangesKey", c.oranges);
        if (c.areas) eng->store().setInt("areasRemainingKey", *c.areas);
        SceneObject* badge = one(eng, R"({"name": "Badge", "components": [{"type": "RedButtonBuild"}]})");
        EXPECT_EQ(badge->activeSelf(), c.shown);
    }
}

TEST(ScreensTapToStart, OnlyTheFirstPressTakesTheTextAndANewStartAcceptsOneAgain) {
    TestEngine eng;
    // Used twice with the same names, so the second Tap resolves "Tap/Text" to its own new child.
    auto build = [&] {
        return one(eng, R"({"name": "Tap", "components": [{"type": "PlayerManager", "startText": "Tap/Text"}],
                            "children": [{"name": "Text"}]})");
    };
    SceneObject* tap = build();
    auto* pm = tap->getComponent<game::PlayerManager>();
    // Frames without a press must leave both the flag and the text as they are.
    eng.frames(3);
    EXPECT_FALSE(game::PlayerManager::isGameStarted);
    ASSERT_NE(tap->child("Text"), nullptr);

    press(eng);
    EXPECT_TRUE(game::PlayerManager::isGameStarted);
    EXPECT_EQ(tap->child("Text"), nullptr);
    // The reference turns false once its object is destroyed, although the test never clears it.
    EXPECT_FALSE(pm->startText);
    // Later presses find a new text in place and leave it.
    SceneObject* again = one(eng, R"({"name": "Again"})");
    // The manager is given a live text again by hand, so a second press that was wrongly accepted
    // would destroy Again and show up in the lookup below.
    pm->startText = again;
    press(eng);
    press(eng);
    EXPECT_NE(findObject("Again"), nullptr);

    // The next scene's PlayerManager sets the shared flag back: its first press counts.
    destroy(tap);
    // The frame lets the destroy finish before another object named Tap is built.
    eng.frames(1);
    SceneObject* second = build();
    press(eng);
    EXPECT_EQ(second->child("Text"), nullptr);
}

TEST(ScreensTapToStart, TheEndOfFrameWaitCompletesAtTimeScaleZero) {
    TestEngine eng;
    SceneObject* tap = one(eng, R"({"name": "Tap", "components": [{"type": "PlayerManager", "startText": "Tap/Text"}],
                                     "children": [{"name": "Text"}]})");
    // Time stops before the press, so the wait both begins and has to end at scale 0.
    Time::setScale(0);
    press(eng);
    EXPECT_EQ(tap->child("Text"), nullptr);
    SceneObject* later = one(eng, R"({"name": "Later"})");
    // Later survives only if nothing from the first press is still waiting to take the manager's
    // current text, and the second press is ignored as well.
    tap->getComponent<game::PlayerManager>()->startText = later;
    press(eng);
    EXPECT_NE(findObject("Later"), nullptr) << "the first press's wait ended even with time stopped";
    // The scale is set through a static call and not on eng, so it is put back before the test
    // ends.
    Time::setScale(1);
}

TEST(ScreensTapToStart, MissingOrSharedTextIsSkippedWithoutACrash) {
    TestEngine eng;
    // No text at all, and two managers on one text: the same press reaches both in one frame.
    one(eng, R"({"name": "Bare", "components": [{"type": "PlayerManager"}]})");
    // A and B name a text that comes after them in the array, so their references must resolve
    // once the whole array is built.
    one(eng, R"([{"name": "A", "components": [{"type": "PlayerManager", "startText": "Text"}]},
                 {"name": "B", "components": [{"type": "PlayerManager", "startText": "Text"}]},
                 {"name": "Text"}])");
    // Whichever manager handles the press first takes the text; the other must cope with it being
    // already taken.
    press(eng);
    EXPECT_TRUE(game::PlayerManager::isGameStarted);
    EXPECT_EQ(findObject("Text"), nullptr);
    // A text destroyed before the first press.
    eng.build(R"([{"name": "C", "components": [{"type": "PlayerManager", "startText": "Gone"}]}, {"name": "Gone"}])");
    destroy(findObject("Gone"));
    eng.frames(1);
    // Starting C set the shared flag back, so the check below sees this press and not the earlier
    // one.
    press(eng);
    EXPECT_TRUE(game::PlayerManager::isGameStarted);
}

namespace {

// Fixture with a fresh engine and a fixed floor for each test. The ground box is 1 high and
// centred at y = -0.5, so its top lies at y = 0. It has a collider but no Body3D, so it stays put
// while the pieces fall onto it.
class TitleStop : public ::testing::Test {
protected:
    TestEngine eng;
    void SetUp() override {
        eng.build(R"({"name": "Ground", "position": [0, -0.5, 0],
                      "components": [{"type": "BoxCollider3D", "size": [40, 1, 40]}]})");
    }
    // Makes a falling sphere at z = 0. The name goes into the JSON unescaped, so it must not hold
    // quotes or backslashes. Only a carrier gets the component that schedules the stop.
    SceneObject* piece(const std::string& name, float x, float y, bool carrier = false) {
        return one(eng, R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
                            std::to_string(y) + R"(, 0], "components": [{"type": "Body3D"},
            {"type": "SphereCollider"})" + (carrier ? R"(, {"type": "StopPhisicsStartScene"})" : "") + "]}");
    }
    static bool kinematic(SceneObject* o) { return o->getComponent<Body3D>()->isKinematic(); }
    // Frames of one physics step each until the carrier's first contact has scheduled the stop.
    void untilScheduled(SceneObject* carrier) {
        auto* stop = carrier->getComponent<game::StopPhisicsStartScene>();
        // Stops at the first step that leaves the call pending, so callers can measure the delay
        // from there to within a step. The limit of 300 steps ends the loop if no contact comes.
        for (int i = 0; i < 300 && !stop->isCallPending("StopPhisics"); ++i) eng.frames(1, Clock::kFixedDelta);
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(stop->isCallPending("StopPhisics"));
    }
};

}  // namespace

TEST_F(TitleStop, FirstContactFreezesEveryBodyOnceAfterTheDelay) {
    SceneObject* carrier = piece("Stopper", 0, 1, true);
    SceneObject* high = piece("High", 3, 12);
    SceneObject* follower = piece("Follower", 0.1f, 2.5f);  // lands on the stopper within the delay
    untilScheduled(carrier);
    // The two waits bracket the delay: after 0.76 s the call is still pending, and after 0.76 +
    // 0.06 = 0.82 s it has run.
    eng.seconds(0.76, Clock::kFixedDelta);
    EXPECT_FALSE(kinematic(high));
    EXPECT_TRUE(carrier->getComponent<game::StopPhisicsStartScene>()->isCallPending("StopPhisics"));
    eng.seconds(0.06, Clock::kFixedDelta);
    for (SceneObject* o : {carrier, high, follower}) EXPECT_TRUE(kinematic(o)) << o->name();
    EXPECT_FALSE(carrier->getComponent<game::StopPhisicsStartScene>()->isCallPending("StopPhisics"))
        << "the follower's landing scheduled no second stop";
    const Vec3 frozen = high->transform().position();
    EXPECT_GT(frozen.y, 1.0f) << "still in the air when the picture froze";
    // Gravity would move a dynamic body within this second, so an exactly equal position shows
    // that High is really held.
    eng.seconds(1, Clock::kFixedDelta);
    EXPECT_EQ(high->transform().position(), frozen);

    // A body made after the stop stays dynamic, even when it lands on the stopper.
    SceneObject* late = piece("Late", 0, 4);
    // Two seconds outlast the delay, so a second stop set off by Late's landing would have made it
    // kinematic by now.
    eng.seconds(2, Clock::kFixedDelta);
    EXPECT_FALSE(kinematic(late));
    EXPECT_LT(late->transform().position().y, 3.0f);  // it fell, by way of the frozen pile
    EXPECT_FALSE(carrier->getComponent<game::StopPhisicsStartScene>()->isCallPending("StopPhisics"));
}

TEST_F(TitleStop, NothingHappensWhileTimeIsStopped) {
    SceneObject* carrier = piece("Stopper", 0, 1, true);
    SceneObject* other = piece("Other", 3, 1);
    Time::setScale(0);
    // Frames still run here, but scaled time does not advance, so the carrier keeps its exact
    // starting height.
    eng.seconds(2);
    EXPECT_EQ(carrier->transform().position().y, 1.0f) << "no physics step at time scale 0";
    Time::setScale(1);
    untilScheduled(carrier);
    // Time stops again with the call already pending. The 2 s that follow exceed the delay, so
    // Other staying dynamic shows that the countdown uses scaled time.
    Time::setScale(0);
    eng.seconds(2);
    EXPECT_FALSE(kinematic(other));
    Time::setScale(1);
    // 0.85 s of running time is enough to finish the delay that was held up.
    eng.seconds(0.85, Clock::kFixedDelta);
    EXPECT_TRUE(kinematic(other));
}
