/*
 * Tests how completed achievements become toasts: one at a time, for a fixed time, with a pause
 * between them, and also when time stops, a scene is loaded, or the template or parent is not set.
 * The fixture builds a registry, completes achievements through it, advances the engine and reads
 * the names on the toasts that exist at that moment. A test must call make before complete,
 * because the registry pointer is null until then. Times are in scaled seconds, mostly counted
 * from a start moment that the test reads off the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Image.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementNotification.h"
#include "tests/engine/TestEngine.h"

using game::AchievementManager;
using game::AchievementNotification;
using testing_support::TestEngine;

namespace {

// A registry with one achievement per key "k0".."k5" (goal 1) and the game's toast template.
struct AchievementToasts : ::testing::Test {
    TestEngine eng;
    AchievementManager* m = nullptr;

    // The extra text is pasted straight after the achievements array, so it must be empty or begin
    // with a comma. Tests pass their own to leave out the template or the parent.
    void make(const std::string& extra = R"(, "notificationPrefab": "ui/AchievementToast", "notificationParent": "Registry/Toasts")") {
        std::string list;
        for (int i = 0; i < 6; ++i)
            list += std::string(i ? "," : "") + R"({"achievementName": "T)" + std::to_string(i) +
                    R"(", "achievementDescription": "desc", "currency": "k)" + std::to_string(i) + R"(", "goal": 1})";
        auto roots = eng.build(R"({"name": "Registry", "components": [{"type": "AchievementManager", "achievements": [)" +
                               list + "]" + extra +
                               R"(}], "children": [{"name": "Toasts", "components": [{"type": "Canvas"}]}]})");
        ASSERT_EQ(roots.size(), 1u);
        m = roots[0]->getComponent<AchievementManager>();
    }
    // The goal is 1 and no two achievements share a key, so one call completes exactly T0 to T5 by
    // index. An index beyond 5 matches no key built here.
    void complete(int i) { m->PlusProgress("k" + std::to_string(i), 1); }
    // Collects names and not just a count, so that a test can tell which toast is up. One without
    // a name text is left out of the result.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (auto* n : engine::findAll<AchievementNotification>())
            if (n->achievementNameText) out.push_back(n->achievementNameText->text);
        return out;
    }
    // Runs to `t` seconds after the moment `from` (scaled time as the clock counts it).
    void runTo(double from, double t) { eng.seconds(from + t - eng->clock().time); }
};

}  // namespace

TEST_F(AchievementToasts, OneAtATimeSpacedAndTimed) {
    make();
    // Read before the first completion, since the probe times below are offsets from the moment
    // the first toast appears.
    const double t0 = eng->clock().time;
    complete(0);
    complete(1);
    complete(2);
    struct Probe {
        double at;
        std::vector<std::string> visible;
        bool displaying;
    };
    // A toast stays 1.5 s and the next follows 0.8 s later, a cycle of 2.3 s. T0 is up from 0 to
    // 1.5, T1 from 2.3 to 3.8 and T2 from 4.6 to 6.1; the sequence ends at 6.9, after the last
    // pause. The probes sit just beside these edges.
    const std::vector<Probe> probes = {
        {0.0, {"T0"}, true},  {1.45, {"T0"}, true}, {1.55, {}, true},     {2.25, {}, true},
        {2.35, {"T1"}, true}, {3.9, {}, true},      {4.65, {"T2"}, true}, {6.85, {}, true},
        {6.95, {}, false},
    };
    for (const auto& p : probes) {
        // Aims at an offset from t0 instead of adding steps, so frame rounding does not build up
        // from probe to probe.
        runTo(t0, p.at);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(shown(), p.visible);
        EXPECT_EQ(m->IsDisplayingNotification(), p.displaying);
    }
    auto* n = engine::findFirst<AchievementNotification>(true);
    EXPECT_EQ(n, nullptr) << "every toast removed itself";
}

TEST_F(AchievementToasts, EnqueueWhileWaitingWaitsForItsTurnAndAfterTheEndShowsAtOnce) {
    make();
    const double t0 = eng->clock().time;
    complete(0);
    runTo(t0, 1.0);
    complete(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T0"})) << "not at once while the sequence waits";
    runTo(t0, 2.35);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T1"}));
    // T1 came at 2.3 and its cycle ends at 4.6, so the queue is idle by now.
    runTo(t0, 5.0);
    EXPECT_FALSE(m->IsDisplayingNotification());
    complete(2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T2"})) << "an idle queue shows at the completion";
}

TEST_F(AchievementToasts, FrozenWhileTimeStandsStill) {
    make();
    complete(0);
    complete(1);
    eng.seconds(1.0);
    engine::Time::setScale(0);
    eng.seconds(10.0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T0"})) << "neither advances nor vanishes at time scale 0";
    auto* n = engine::findFirst<AchievementNotification>();
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->ShownFor(), 1.0, 0.02);
    engine::Time::setScale(1);
    // With the 1.0 s before the stop this makes 1.45 s of scaled time; the next step crosses 1.5,
    // and the one after reaches 2.35, just past the second toast's start at 2.3.
    eng.seconds(0.45);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T0"}));
    eng.seconds(0.1);
    EXPECT_TRUE(shown().empty()) << "gone 1.5 s of scaled time after it was shown";
    eng.seconds(0.8);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T1"}));
}

TEST_F(AchievementToasts, QueueAndSequenceSurviveASceneLoad) {
    make();
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    complete(0);
    complete(1);
    ASSERT_TRUE(eng->scenes().loadNow("TitleScene", err)) << err;
    // The second toast is due at 2.3 s, so it is created after the load. Its parent therefore
    // shows that the registry's reference outlived the old scene.
    eng.seconds(2.4);
    ASSERT_EQ(shown(), (std::vector<std::string>{"T1"}));
    auto* n = engine::findFirst<AchievementNotification>();
    EXPECT_EQ(n->object().parent(), m->notificationParent.get()) << "under the kept-alive parent";
}

TEST_F(AchievementToasts, WithoutTemplateEntriesDrainEveryThreeTenths) {
    make("");
    const double t0 = eng->clock().time;
    for (int i = 0; i < 4; ++i) complete(i);
    // Four were completed and one is taken immediately. The others leave at 0.3, 0.6 and 0.9 s,
    // and the sequence ends one more step later, at 1.2 s.
    EXPECT_EQ(m->QueuedNotifications(), 3u) << "the first entry is taken at once";
    runTo(t0, 0.32);
    EXPECT_EQ(m->QueuedNotifications(), 2u);
    runTo(t0, 0.92);
    EXPECT_EQ(m->QueuedNotifications(), 0u);
    EXPECT_TRUE(m->IsDisplayingNotification());
    runTo(t0, 1.22);
    EXPECT_FALSE(m->IsDisplayingNotification());
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(engine::Log::contains("no notification template", engine::LogLevel::Warning));
}

TEST_F(AchievementToasts, WithoutParentTheToastStillComesAndGoes) {
    make(R"(, "notificationPrefab": "ui/AchievementToast")");
    complete(0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"T0"}));
    EXPECT_TRUE(engine::Log::contains("no notification parent", engine::LogLevel::Warning));
    eng.seconds(1.6);
    EXPECT_TRUE(shown().empty());
}

// Once in, a toast hides what lies behind it: its card is drawn fully opaque, so nothing shows through its text.
TEST_F(AchievementToasts, AShownToastIsOpaque) {
    make();
    complete(0);
    // Late enough for the toast to have finished coming in, and well before it goes at 1.5 s.
    eng.seconds(0.6);
    ASSERT_EQ(shown().size(), 1u);
    AchievementNotification* toast = engine::findAll<AchievementNotification>().front();
    auto* card = toast->object().getComponent<engine::Image>();
    ASSERT_NE(card, nullptr);
    engine::DrawList list;
    eng->module<engine::RenderModule>()->buildDrawList(list);
    // Starts below any real alpha, so the test fails if no vertex in the card's colour was drawn.
    // Taking the highest alpha lets fainter vertices of the same colour pass without hiding the
    // card's own.
    float cardAlpha = -1;
    for (const auto& v : list.vertices())
        if (std::abs(v.color.r - card->color.r) < 1e-3f && std::abs(v.color.g - card->color.g) < 1e-3f &&
            std::abs(v.color.b - card->color.b) < 1e-3f)
            cardAlpha = std::max(cardAlpha, v.color.a);
    EXPECT_FLOAT_EQ(cardAlpha, 1) << "the card's colour as drawn";
}
