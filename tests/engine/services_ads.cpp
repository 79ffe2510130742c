/*
 * Drives the local ad service through a simulated rewarded video and checks what it reports, draws
 * and does to input. The fixture binds a ReportLog component to the service's events, so a test
 * can compare the exact order of reports after running frames. Reports are delivered at a frame
 * and not inside the call that causes them, so the tests run at least one frame before reading the
 * log. Videos end by countdown, by console command, by reportClose() or by a tap on the close
 * button.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/TestEngine.h"

using engine::LocalAdService;
using testing_support::TestEngine;

namespace {

// Writes down every report of the service, in order.
class ReportLog : public engine::Component {
    MD_COMPONENT(ReportLog)
public:
    std::vector<std::string> seen;
    void Initialized() { seen.push_back("initialized"); }
    void Opened(const engine::AdInfo&) { seen.push_back("opened"); }
    void Rewarded(const engine::AdPlacement&, const engine::AdInfo&) { seen.push_back("rewarded"); }
    void Closed(const engine::AdInfo&) { seen.push_back("closed"); }
    void Failed(const engine::AdError&, const engine::AdInfo&) { seen.push_back("failed"); }
    void Available(const engine::AdInfo&) { seen.push_back("available"); }
    void Unavailable() { seen.push_back("unavailable"); }
};
// There is nothing to fill in from scene data; the log starts empty and only the handlers write to
// it.
void ReportLog::describe(engine::ClassBuilder<ReportLog>&) {}

struct ServicesAds : ::testing::Test {
    TestEngine eng;
    LocalAdService* ads = nullptr;
    ReportLog* log = nullptr;

    void SetUp() override {
        // The type has to be registered before the build below, which looks it up by this name and
        // not by the class name.
        engine::ClassRegistry::add<ReportLog>("ServicesReportLog");
        auto* m = eng->module<engine::ServicesModule>();
        ASSERT_NE(m, nullptr);
        ads = &m->localAds();
        auto roots = eng.build(R"({"name": "Log", "components": [{"type": "ServicesReportLog"}]})");
        log = roots[0]->getComponent<ReportLog>();
        ads->onInitialized.add(log, &ReportLog::Initialized);
        ads->onOpened.add(log, &ReportLog::Opened);
        ads->onRewarded.add(log, &ReportLog::Rewarded);
        ads->onClosed.add(log, &ReportLog::Closed);
        ads->onShowFailed.add(log, &ReportLog::Failed);
        ads->onAvailable.add(log, &ReportLog::Available);
        ads->onUnavailable.add(log, &ReportLog::Unavailable);
    }
    // Runs a console line the way a user would type it: the first word picks the command and the
    // rest become its arguments. The command's printed output is dropped; a caller sees only the
    // result and the error text. "ads close" looks up "ads" and passes it one argument, "close".
    bool run(const std::string& line, std::string& error) {
        std::istringstream words(line);
        std::string cmd, w;
        words >> cmd;
        std::vector<std::string> args;
        while (words >> w) args.push_back(w);
        std::ostringstream out;
        engine::CommandContext ctx{*eng, out, args, ""};
        auto* entry = eng->commands().find(cmd);
        if (!entry) { error = "no command"; return false; }
        return entry->fn(ctx, error);
    }
};

}  // namespace

TEST_F(ServicesAds, ApplicationKeyMustBeNineLowerCaseLettersOrDigitsAndIsNeverLogged) {
    struct Case {
        std::string key;
        bool accepted;
    };
    // The refused keys include one that is a character short, one that is a character long, one in
    // upper case and one with a hyphen in an otherwise valid length.
    const std::vector<Case> cases = {{"abc123xyz", true}, {"000000000", true}, {"abc123xy", false},
                                     {"abc123xyz0", false}, {"ABC123XYZ", false}, {"abc-23xyz", false},
                                     {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new service for each key, so a start accepted in one case cannot show up in the next.
        LocalAdService s;
        engine::Log::clear();
        s.start(c.key);
        EXPECT_EQ(s.started(), c.accepted);
        EXPECT_EQ(s.isRewardedAvailable(), c.accepted);
        if (!c.key.empty()) {
            EXPECT_EQ(engine::Log::count(c.key), 0) << "the key never reaches the log";
        }
    }
}

TEST_F(ServicesAds, AVideoCountsDownOnUnscaledTimeAndEndsAsItsSettingSays) {
    struct Case {
        const char* outcome;
        std::vector<std::string> reports;
        bool showsFirst;
    };
    // The outcome "fail" never puts a video on screen: showing() is false right after the request
    // and the failure is the only report.
    const std::vector<Case> cases = {
        {"reward", {"opened", "rewarded", "closed"}, true},
        {"close", {"opened", "closed"}, true},
        {"fail", {"failed"}, false},
    };
    ads->start("abc123xyz");
    // Lets the reports of start() arrive now, so that the clear in the loop removes them.
    eng.frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        log->seen.clear();
        ads->applySettings({{"outcome", c.outcome}, {"videoSeconds", 2}});
        engine::Time::setScale(0);  // the wrapper stops time; the video does not care
        ads->showRewarded();
        EXPECT_TRUE(log->seen.empty()) << "reports come at a frame, not inside the call";
        EXPECT_EQ(ads->showing(), c.showsFirst);
        // The video lasts 2 seconds: at 1.9 it still shows, and at 2.1, after the next step, it
        // has ended.
        eng.seconds(1.9);
        EXPECT_EQ(ads->showing(), c.showsFirst);
        eng.seconds(0.2);
        EXPECT_FALSE(ads->showing());
        EXPECT_EQ(log->seen, c.reports);
        // The scale is set through a static call and not on this engine, so it is put back before
        // the next case.
        engine::Time::setScale(1);
    }
}

TEST_F(ServicesAds, CommandsDriveTheStandIn) {
    ads->start("abc123xyz");
    // Long enough that no video here ends by its own countdown; only the commands end one.
    ads->applySettings({{"videoSeconds", 30}});
    eng.frames(1);
    log->seen.clear();
    std::string err;
    EXPECT_FALSE(run("ads close", err));
    EXPECT_NE(err.find("no video is showing"), std::string::npos);
    EXPECT_FALSE(run("ads", err));
    EXPECT_FALSE(run("ads louder", err));
    EXPECT_NE(err.find("usage"), std::string::npos);

    EXPECT_TRUE(run("ads unavailable", err));
    EXPECT_FALSE(ads->isRewardedAvailable());
    // A request while no video is available is answered with "failed", queued between the reports
    // of the two commands.
    ads->showRewarded();
    EXPECT_TRUE(run("ads available", err));
    eng.frames(1);
    // All three reports come out at the one frame above, in the order they were caused.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"unavailable", "failed", "available"}));

    log->seen.clear();
    ads->showRewarded();
    EXPECT_FALSE(ads->isRewardedAvailable()) << "one video at a time";
    EXPECT_TRUE(run("ads reward", err));
    EXPECT_TRUE(run("ads close", err));
    eng.frames(1);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"opened", "rewarded", "closed"}));

    log->seen.clear();
    ads->showRewarded();
    // This ends the video, so the reward that follows arrives when nothing is showing any more.
    EXPECT_TRUE(run("ads fail", err));
    EXPECT_TRUE(run("ads reward", err)) << "a late reward is still reported";
    eng.frames(1);
    EXPECT_EQ(log->seen, (std::vector<std::string>{"opened", "failed", "rewarded"}));
}

TEST_F(ServicesAds, SceneSettingsChangeOnlyWhatTheyGiveAndRejectBadValues) {
    engine::Log::clear();
    ads->applySettings({{"available", false}});
    EXPECT_FALSE(ads->settings().available);
    EXPECT_EQ(ads->settings().outcome, LocalAdService::Outcome::Reward);
    // Each of the four values is refused by itself and logged under its own field name. The
    // settings keep what they had: available stays false from the call before, and the length
    // stays at 5 seconds.
    ads->applySettings({{"outcome", "explode"}, {"videoSeconds", -3}, {"volume", 2}, {"available", "yes"}});
    EXPECT_FALSE(ads->settings().available);
    EXPECT_EQ(ads->settings().outcome, LocalAdService::Outcome::Reward);
    EXPECT_DOUBLE_EQ(ads->settings().videoSeconds, 5);
    for (const char* field : {"ads.outcome", "ads.videoSeconds", "ads.volume", "ads.available"})
        EXPECT_TRUE(engine::Log::contains(field, engine::LogLevel::Error)) << field;
}

TEST_F(ServicesAds, PausedApplicationHoldsTheCountdown) {
    ads->start("abc123xyz");
    ads->applySettings({{"outcome", "reward"}, {"videoSeconds", 1}});
    ads->showRewarded();
    ads->setApplicationPaused(true);
    // Three times the video's length passes, yet nothing is counted. After the pause it still
    // needs its full second, which 1.05 covers.
    eng.seconds(3);
    EXPECT_TRUE(ads->showing());
    ads->setApplicationPaused(false);
    eng.seconds(1.05);
    EXPECT_FALSE(ads->showing());
}

TEST_F(ServicesAds, OverlayCoversTheFrameOnlyWhileAVideoShows) {
    auto* render = eng->module<engine::RenderModule>();
    ASSERT_NE(render, nullptr);
    // Looks for the overlay by its title in a newly built draw list. No frame runs in this test,
    // so the overlay has to appear and vanish at once with the calls below.
    auto hasTitle = [&] {
        engine::DrawList list;
        render->buildDrawList(list);
        for (auto& t : list.texts())
            if (t.text == "Rewarded video") return true;
        return false;
    };
    ads->start("abc123xyz");
    EXPECT_FALSE(hasTitle());
    ads->showRewarded();
    EXPECT_TRUE(hasTitle());
    ads->reportClose();
    EXPECT_FALSE(hasTitle());
}

TEST_F(ServicesAds, WhileAVideoShowsItTakesEveryPointerHit) {
    auto* ui = engine::uiModule();
    ASSERT_NE(ui, nullptr);
    // The button is stretched over the whole canvas, and the canvas sorts at 100, so the shield
    // has to lie above a high order to win the hit.
    auto roots = eng.build(R"({"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 100}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "size": [0, 0]}, {"type": "Image"}]}]})");
    engine::SceneObject* button = roots[0]->child("Button");
    const engine::Vec2 centre{270, 480};
    EXPECT_EQ(ui->hitTest(centre), button);
    ads->start("abc123xyz");
    ads->showRewarded();
    auto* m = eng->module<engine::ServicesModule>();
    ASSERT_NE(m->shield(), nullptr);
    EXPECT_EQ(ui->hitTest(centre), m->shield());
    EXPECT_EQ(ui->hitTest({5, 5}), m->shield());
    ads->reportClose();
    // The shield is looked at again only after a frame has run since the close.
    eng.frames(1);
    EXPECT_EQ(m->shield(), nullptr);
    EXPECT_EQ(ui->hitTest(centre), button);
}

TEST_F(ServicesAds, WhileAVideoShowsTheGameSeesNoPointer) {
    ads->start("abc123xyz");
    engine::Pointer::feedDown({100, 100});
    eng.frames(1);
    EXPECT_TRUE(engine::Pointer::held());
    ads->showRewarded();
    // No frame has run since showRewarded(), so the press is dropped inside that call.
    EXPECT_FALSE(engine::Pointer::held()) << "a press under way is let go when the video starts";
    // The finger lifts and presses again during the video; neither may reach the game, even though
    // frames go on.
    engine::Pointer::feedUp({100, 100});
    engine::Pointer::feedDown({120, 120});
    eng.frames(1);
    EXPECT_FALSE(engine::Pointer::down());
    EXPECT_FALSE(engine::Pointer::up());
    EXPECT_FALSE(engine::Pointer::held());
    ads->reportClose();
    eng.frames(1);
    // A press and a release fed together are seen on successive frames: down after the first, up
    // after the second.
    engine::Pointer::feedDown({120, 120});
    engine::Pointer::feedUp({120, 120});
    eng.frames(1);
    EXPECT_TRUE(engine::Pointer::down());
    eng.frames(1);
    EXPECT_TRUE(engine::Pointer::up());
}

TEST_F(ServicesAds, TheCloseButtonEndsTheVideoEarlyWithNoReward) {
    ads->start("abc123xyz");
    // The outcome is set to reward, so a missing "rewarded" comes from closing early. With 30
    // seconds to run, the countdown does not end the video either.
    ads->applySettings({{"outcome", "reward"}, {"videoSeconds", 30}});
    eng.frames(1);
    const engine::Rect button = engine::adCloseButton(540, 960);
    const engine::Vec2 on = button.center(), off{270, 480};
    struct Case {
        const char* name;
        engine::Vec2 press, release;
        bool closes;
    } cases[] = {
        {"a tap elsewhere", off, off, false},
        {"pressed on it, released elsewhere", on, off, false},
        {"pressed elsewhere, released on it", off, on, false},
        {"a tap on the button", on, on, true},
    };
    // The first three cases leave the video running and the next one reuses it, so the case that
    // closes comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!ads->showing()) ads->showRewarded();
        // Delivers the "opened" report of a new video before the log is cleared.
        eng.frames(1);
        log->seen.clear();
        engine::Pointer::feedDown(c.press);
        engine::Pointer::feedUp(c.release);
        // One frame for the press and one for the release.
        eng.frames(2);
        EXPECT_EQ(ads->showing(), !c.closes);
        EXPECT_FALSE(engine::Pointer::down() || engine::Pointer::up()) << "the game sees none of it";
        EXPECT_EQ(log->seen, c.closes ? std::vector<std::string>{"closed"} : std::vector<std::string>{});
    }
    // The button follows the screen's size.
    EXPECT_TRUE(engine::adCloseButton(1080, 2340).contains({1080 - 50, 100}));
    // The centre for a 540 x 960 screen is no longer on the button at 1080 x 2340, so a fixed
    // position would miss it.
    EXPECT_FALSE(engine::adCloseButton(1080, 2340).contains(on));
}
