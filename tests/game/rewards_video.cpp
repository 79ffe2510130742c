#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdService.h"
#include "game/achievements/AchievementManager.h"
#include "game/play/GameManager.h"
#include "game/rewards/adsManager.h"
#include "tests/engine/TestEngine.h"

using game::adsManager;
using game::GameManager;
using game::GameState;
using testing_support::TestEngine;

namespace {

// The tests reach sound sources and the video stand-in only through names (the class registry and the runner's
// `ads` command), so this file builds whichever engine modules a build leaves out; it skips without them.
struct Sound {
    // Not owned. Stays null when soundOn finds no source, and the methods below use it unchecked,
    // so it must be set before they are called.
    engine::Component* c = nullptr;
    // Reads the field from the component's written-out JSON; a value that is not a boolean counts
    // as false. A stopped source is neither playing nor paused, so the two questions are not
    // opposites.
    bool flag(const char* field) const {
        engine::Json v = c->classInfo().writeFields(c)[field];
        return v.is_boolean() && v.get<bool>();
    }
    bool playing() const { return flag("isPlaying"); }
    bool paused() const { return flag("isPaused"); }
    void play() const { c->classInfo().invoke(c, "Play"); }
};

// Takes the first component whose class name matches. With none, the returned Sound holds null.
Sound soundOn(engine::SceneObject* o) {
    for (auto& c : o->components())
        if (c->classInfo().name == "SoundSource") return {c.get()};
    return {};
}

// Runs the command with the whole text as its single argument. False means either that no `ads`
// command is registered or that the command refused; its output and error text are dropped.
bool adsCommand(engine::Engine& e, const std::string& what) {
    auto* cmd = e.commands().find("ads");
    if (!cmd) return false;
    std::ostringstream out;
    engine::CommandContext ctx{e, out, {what}, what};
    std::string error;
    return cmd->fn(ctx, error);
}

// Hands the settings straight to every module, so a test can change the video length midway
// without loading a scene.
void adsSettings(engine::Engine& e, const engine::Json& ads) {
    for (auto& m : e.modules()) m->onSceneSettings(engine::Json{{"ads", ads}});
}

bool servicesPresent() { return engine::adService() && engine::ClassRegistry::find("SoundSource"); }

// Counts delayed calls that reach it by name.
class RewardsProbe : public engine::Component {
    MD_COMPONENT(RewardsProbe)
public:
    int ticks = 0;
    void Tick() { ++ticks; }
};
// callLater finds Tick by this string, so the name must match the one the tests pass.
void RewardsProbe::describe(engine::ClassBuilder<RewardsProbe>& c) { c.method("Tick", &RewardsProbe::Tick); }

// The kept-alive services as the game's template makes them, a play scene's GameManager, and three sounds: one
// playing, one stopped, one on an inactive object.
struct Rig {
    // The objects live in this engine. The pointers below only borrow them and go stale once an
    // object is destroyed, as two tests do on purpose.
    TestEngine eng;
    adsManager* ads = nullptr;
    GameManager* gm = nullptr;
    game::AchievementManager* registry = nullptr;
    Sound music, idle, hidden;
    RewardsProbe* probe = nullptr;
    std::vector<std::string> events;

    Rig() {
        // Must come before build, because the JSON below names this class.
        engine::ClassRegistry::add<RewardsProbe>("RewardsProbe");
        auto roots = eng.build(R"([
            {"template": "services/Services"},
            {"name": "Game", "components": [{"type": "GameManager"}, {"type": "RewardsProbe"}]},
            {"name": "Music", "components": [{"type": "SoundSource", "clip": "music", "loop": true, "playOnStart": true}]},
            {"name": "Click", "components": [{"type": "SoundSource", "clip": "click"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "SoundSource", "clip": "music", "loop": true}]}
        ])");
        // Aborts because gtest's ASSERT macros cannot be used in a constructor, and the lines
        // below index five roots.
        if (roots.size() != 5u) { ADD_FAILURE() << "fixture did not build"; std::abort(); }
        ads = roots[0]->getComponent<adsManager>();
        registry = roots[0]->getComponent<game::AchievementManager>();
        gm = roots[1]->getComponent<GameManager>();
        probe = roots[1]->getComponent<RewardsProbe>();
        music = soundOn(roots[2]);
        idle = soundOn(roots[3]);
        hidden = soundOn(roots[4]);
        if (!(ads && gm && registry && music.c && idle.c && hidden.c)) { ADD_FAILURE() << "fixture parts missing"; std::abort(); }
        // Only the change to Revive is recorded, so the Game and Gameover steps below leave events
        // empty. Its order is the order of the grants.
        GameManager::onGameStateChanged.add(&gm->object(), [this](GameState s) {
            if (s == GameState::Revive) events.push_back("revive");
        });
        GameManager::onMix.add(&gm->object(), [this] { events.push_back("mix"); });
        eng.frames(2);  // the service's start reaches the wrapper
        // Brings the play to a game over, the point from which the tests ask for a revive.
        gm->SetGameState();
        gm->SetGameoverState();
        // The setup's own lines are dropped, so Log::count in a test counts only what that test
        // caused.
        engine::Log::clear();
    }
    bool stand(const std::string& what) { return adsCommand(*eng, what); }
    // Gives -1 for an unknown name, which keeps a misspelt one from matching an expected 0.
    int achievement(const std::string& name) {
        for (auto& a : registry->achievements)
            if (a.achievementName == name) return a.currentProgress;
        return -1;
    }
    // Reads music, so it can be used only while that source is alive. The idle check catches a
    // restore that would start every source instead of those that were playing before.
    void expectRunning() {
        EXPECT_EQ(engine::Time::scale(), 1.0f);
        EXPECT_TRUE(music.playing());
        EXPECT_FALSE(idle.playing()) << "a source that was not playing stays silent";
        EXPECT_FALSE(ads->VideoShowing());
    }
    // Asks for paused rather than not playing, since a stopped source would also be silent but
    // could not resume.
    void expectStopped() {
        EXPECT_EQ(engine::Time::scale(), 0.0f);
        EXPECT_TRUE(music.paused());
        EXPECT_TRUE(ads->VideoShowing());
    }
};

struct RewardedVideo : ::testing::Test {
    // Optional, so that it stays empty until the build is known to have the services, and so that
    // a test can rebuild it for each case.
    std::optional<Rig> rig;
    void SetUp() override {
        {
            TestEngine probe;
            // A fatal failure in SetUp keeps gtest from running the test body, so no test
            // dereferences an empty rig.
            ASSERT_TRUE(servicesPresent()) << "this build has no ad service or no sound";
        }
        rig.emplace();
    }
};

}  // namespace

TEST_F(RewardedVideo, CapturesOnlyTheSourcesLiveAtItsStart) {
    Rig& r = *rig;
    // The wrapper keeps what was on active objects when it started; later or hidden sources are not its own.
    Sound late = soundOn(r.eng.build(R"({"name": "Late", "components": [{"type": "SoundSource", "clip": "music", "loop": true,
                                 "playOnStart": true}]})")[0]);
    // This source existed when the wrapper started but was on an inactive object, so waking it now
    // does not add it to the captured ones.
    r.hidden.c->object().setActive(true);
    r.hidden.play();
    r.gm->SetReviveState();
    r.expectStopped();
    // Both keep sounding under the video: stopping works on the captured list, not on whatever
    // plays at the moment.
    EXPECT_TRUE(late.playing());
    EXPECT_TRUE(r.hidden.playing());
    EXPECT_EQ(engine::findFirst<adsManager>()->object().sceneHandle(), 0) << "kept alive";
}

TEST_F(RewardedVideo, NoVideoAvailableLeavesOnlyThePendingFlag) {
    Rig& r = *rig;
    r.stand("unavailable");
    r.eng.frames(1);
    r.gm->SetReviveState();
    r.gm->SetMix();
    EXPECT_TRUE(r.gm->reviveOn);
    EXPECT_TRUE(r.gm->mixOn);
    // One line for each of the two requests; Rig cleared the log before them.
    EXPECT_EQ(engine::Log::count("rewarded not ready!!"), 2);
    // A few more frames show that no delayed report changes anything after the refusals.
    r.eng.frames(3);
    r.expectRunning();
    EXPECT_EQ(r.gm->GetGameState(), GameState::Gameover);
    EXPECT_TRUE(r.events.empty());
}

// Every way a shown video can end, from a game over with a revive requested (and a mix too where asked).
TEST_F(RewardedVideo, OutcomesOfAShownVideo) {
    // One way to end a video. The steps are all sent within a single frame, granted is the exact
    // order of the events, and rewardOnAfter tells whether an earned reward is carried on to a
    // later close.
    struct Case {
        const char* label;
        bool mixPending;
        std::vector<const char*> steps;  // "reward", "close", "fail" (reports of the stand-in)
        std::vector<std::string> granted;
        bool reviveStillPending;
        bool rewardOnAfter;
    };
    // In the last case the reward sets rewardOn, then the failure restores time and sound without
    // granting: events stays empty, the revive stays pending and rewardOn stays true. Granting
    // belongs to the close.
    const std::vector<Case> cases = {
        {"rewarded: the revive", false, {"reward", "close"}, {"revive"}, false, false},
        {"rewarded with both pending: revive first, then the mix", true, {"reward", "close"}, {"revive", "mix"},
         false, false},
        {"closed without the reward", true, {"close"}, {}, true, false},
        {"failed to show", false, {"fail"}, {}, true, false},
        {"rewarded then failed: nothing granted, the reward stays due", false, {"reward", "fail"}, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rig.reset();
        Rig& r = rig.emplace();
        if (c.mixPending) {
            // The mix is asked for while no video exists, so it only sets its flag. With a video
            // there, SetMix would open one itself and the revive request below would come second.
            r.stand("unavailable");
            r.gm->SetMix();  // no stored mix: it waits for a video
            r.stand("available");
            r.eng.frames(1);
        }
        r.gm->SetReviveState();
        r.expectStopped();
        // Without a report the video stays up; thirty frames alone do not end it.
        r.eng.frames(30);
        r.expectStopped();
        for (const char* s : c.steps) {
            std::string step = s;
            if (step == "reward") r.stand("reward");
            else if (step == "close") EXPECT_TRUE(r.stand("close"));
            else EXPECT_TRUE(r.stand("fail"));
        }
        // The steps above only queued their reports, so time must still stand still here.
        EXPECT_EQ(engine::Time::scale(), 0.0f) << "reports arrive at the next frame";
        r.eng.frames(1);
        r.expectRunning();
        EXPECT_EQ(r.events, c.granted);
        EXPECT_EQ(r.gm->reviveOn, c.reviveStillPending);
        EXPECT_EQ(r.ads->rewardOn, c.rewardOnAfter);
        if (c.mixPending) {
            // Both aids settle together: with {"revive", "mix"} granted mixOn is false, with
            // nothing granted it is still true.
            EXPECT_EQ(r.gm->mixOn, c.granted.empty());
        }
        // In the table every non-empty list starts with the revive, so non-empty means revived.
        bool revived = !c.granted.empty();
        // Each case has a fresh Rig, so the count starts from 0 and one revive makes it 1.
        EXPECT_EQ(r.achievement("Second Chance"), revived ? 1 : 0);
        EXPECT_EQ(r.achievement("Shake It Up"), c.mixPending && revived ? 1 : 0);
    }
}

// The first video closes without a reward, so the revive stays pending. The late reward then sets
// only rewardOn, without granting or stopping anything, and the close of the second video pays it
// out.
TEST_F(RewardedVideo, RewardReportedAfterTheCloseIsGrantedAtTheNextClose) {
    Rig& r = *rig;
    r.gm->SetReviveState();
    r.stand("close");
    r.eng.frames(1);
    r.stand("reward");  // late
    r.eng.frames(1);
    EXPECT_TRUE(r.ads->rewardOn);
    EXPECT_TRUE(r.gm->reviveOn);
    r.expectRunning();
    r.gm->SetReviveState();
    r.stand("close");  // this video earned nothing itself
    r.eng.frames(1);
    // The revive was requested twice but is granted once, since reviveOn is a flag.
    EXPECT_EQ(r.events, (std::vector<std::string>{"revive"}));
    EXPECT_FALSE(r.ads->rewardOn);
}

TEST_F(RewardedVideo, ClosedWithNoLiveGameManagerRestoresAndClearsTheReward) {
    Rig& r = *rig;
    r.gm->SetReviveState();
    // After the next frame r.gm points to a removed object and must not be used again in this
    // test.
    engine::destroy(&r.gm->object());
    r.eng.frames(1);  // removed at the end of the frame
    r.stand("reward");
    r.stand("close");
    r.eng.frames(2);
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    EXPECT_TRUE(r.music.playing());
    // The reward is used up even though nobody could take it, so it does not carry over to a later
    // video.
    EXPECT_FALSE(r.ads->rewardOn);
    EXPECT_TRUE(engine::Log::contains("no live GameManager", engine::LogLevel::Warning));
}

TEST_F(RewardedVideo, TimeAndSoundStopForTheVideoAndComeBackOnceAtExactlyOne) {
    Rig& r = *rig;
    // Sixty seconds, so that the ten seconds waited below cannot end the video by themselves.
    adsSettings(*r.eng, {{"videoSeconds", 60}});
    // A scale other than 1 tells a restore to exactly 1 from a restore of the earlier value.
    engine::Time::setScale(0.5f);
    // No frame runs between this call and the video, so the whole second of delay is still left
    // when time stops.
    r.probe->callLater("Tick", 1.0f);
    r.gm->SetReviveState();
    r.expectStopped();
    // Ten seconds at scale 0 add no scaled time, so the call one second away does not come due.
    r.eng.seconds(10.0);
    EXPECT_EQ(r.probe->ticks, 0) << "no delayed call runs during the video";
    // A second request during the video changes nothing, and its refusal restores nothing.
    r.gm->SetMix();
    r.eng.frames(5);
    r.expectStopped();
    EXPECT_TRUE(engine::Log::contains("rewarded already showing"));
    r.stand("reward");
    r.stand("close");
    r.eng.frames(1);
    r.expectRunning();
    EXPECT_EQ(engine::Time::scale(), 1.0f) << "exactly 1, not the scale before the video";
    // The two waits enclose the due time: 0.95 s is short of the 1 s delay, and 0.1 s more makes
    // 1.05 s, just past it.
    r.eng.seconds(0.95);
    EXPECT_EQ(r.probe->ticks, 0);
    r.eng.seconds(0.1);
    EXPECT_EQ(r.probe->ticks, 1) << "runs 1 s of scaled time after the close";
}

TEST_F(RewardedVideo, DestroyedSourcesAreSkippedAndPauseReachesTheService) {
    Rig& r = *rig;
    engine::destroy(&r.music.c->object());
    r.eng.frames(1);
    r.gm->SetReviveState();
    r.stand("close");
    r.eng.frames(1);
    // Only the time is checked, because expectRunning would read the destroyed music source.
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    // A paused application holds the video: it does not end while paused.
    adsSettings(*r.eng, {{"videoSeconds", 1}});
    r.gm->SetReviveState();
    r.ads->onApplicationPause(true);
    EXPECT_TRUE(engine::Log::contains("application pause true", engine::LogLevel::Info));
    // Three seconds is well over the one-second video, so only the pause can be keeping it up.
    r.eng.seconds(3);
    EXPECT_TRUE(r.ads->VideoShowing());
    r.ads->onApplicationPause(false);
    r.eng.seconds(1.1);
    EXPECT_FALSE(r.ads->VideoShowing());
    // No `reward` was sent here: a video that runs to its end counts as earned. The first one,
    // closed early, left the revive pending.
    EXPECT_EQ(r.events, (std::vector<std::string>{"revive"}));
}

namespace {

// A mediation service that, like real ones, still says a video is available while one shows, and answers a
// second show with a failure report.
class EagerAds : public engine::AdService {
public:
    void start(const std::string&) override { started_ = true; }
    bool started() const override { return started_; }
    void setApplicationPaused(bool) override {}
    bool isRewardedAvailable() const override { return true; }
    // Counts every call, also one made while a video shows. That second call queues its failure in
    // due instead of raising it inside the call, so it arrives later, as a report does.
    void showRewarded() override {
        ++shows;
        if (showing) due.push_back([this] { onShowFailed.raise(engine::AdError{520, "busy"}, engine::AdInfo{}); });
        showing = true;
    }
    void loadRewarded() override {}
    // Takes the list over before running it, because a handler may ask for another video and add
    // to due. Anything added then waits for the next flush, and the loop does not run over a
    // changing vector.
    void flush() {
        auto now = std::move(due);
        due.clear();
        for (auto& f : now) f();
    }
    // Clears showing before raising, so a handler that asks for the next video is not answered as
    // busy. The report goes out at once, without waiting for a frame.
    void close() {
        showing = false;
        onClosed.raise(engine::AdInfo{});
    }
    bool showing = false;
    int shows = 0;
    std::vector<std::function<void()>> due;

private:
    bool started_ = false;
};

class EagerHost : public engine::AdServiceHost {
public:
    engine::AdService& ads() override { return service; }
    // Queued failures go out from this module hook, so they reach the wrapper while frames run.
    void input() override { service.flush(); }
    EagerAds service;
};

}  // namespace

namespace engine {
// Declared here because the test installs the engine's modules itself, after its own host.
void installEngineModules(Engine& engine);
}

TEST(RewardedVideoEagerService, SecondRequestDuringAVideoDoesNotRestoreTimeUnderIt) {
    // The engine starts without modules so that EagerHost is added first. The checks on
    // host.service hold only if adsManager talks to this service.
    TestEngine eng(testing_support::TestEngineOptions{.modules = false});
    auto& host = eng->addModule(std::make_unique<EagerHost>());
    engine::installEngineModules(*eng);
    auto roots = eng.build(R"([{"name": "Ads", "components": [{"type": "adsManager", "appKey": "abc123xyz"}]},
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "music", "loop": true, "playOnStart": true}]}])");
    ASSERT_EQ(roots.size(), 2u);
    auto* ads = roots[0]->getComponent<adsManager>();
    Sound music = soundOn(roots[1]);
    ASSERT_TRUE(music.c) << "this build has no sound";
    eng.frames(1);
    ads->ShowRewarded();
    ads->ShowRewarded();  // the player taps the other aid's button while the first video shows
    // Enough frames for a queued failure to be flushed, had the second request reached the
    // service.
    eng.frames(3);
    // A second call would make this 2, and its failure report would start time again under the
    // open video.
    EXPECT_EQ(host.service.shows, 1) << "one video at a time";
    EXPECT_EQ(engine::Time::scale(), 0.0f);
    EXPECT_TRUE(music.paused());
    host.service.close();
    // Needs no frame in between, since close() raises its report directly.
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    EXPECT_TRUE(music.playing());
    // A stray report after the close restores nothing a second time.
    engine::Time::setScale(0.25f);
    host.service.onShowFailed.raise(engine::AdError{}, engine::AdInfo{});
    host.service.onClosed.raise(engine::AdInfo{});
    EXPECT_EQ(engine::Time::scale(), 0.25f);
}

TEST(RewardedVideoKey, TheKeyIsASettingThatNeverShows) {
    struct Case {
        const char* data;
        const char* env;  // null: unset
        bool started;
    };
    const std::vector<Case> cases = {
        {"abc123xyz", nullptr, true},
        {"short", nullptr, false},
        {"short", "zz99yy88x", true},      // the environment overrides scene data
        {"abc123xyz", "Not-A-Key", true},  // a bad environment value is ignored, with a warning
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " / " + (c.env ? c.env : "-"));
        // Set or removed before the engine exists, so a case never sees the value left by the one
        // before it.
        if (c.env) setenv("MERGEDROP_AD_KEY", c.env, 1);
        else unsetenv("MERGEDROP_AD_KEY");
        TestEngine eng;
        auto roots = eng.build(std::string(R"({"name": "Ads", "components": [{"type": "adsManager", "appKey": ")") +
                               c.data + R"("}]})");
        eng.frames(1);
        engine::AdService* service = engine::adService();
        ASSERT_TRUE(service) << "this build has no ad service";
        EXPECT_EQ(service->started(), c.started);
        auto* ads = roots[0]->getComponent<adsManager>();
        engine::Json fields = ads->classInfo().writeFields(ads);
        // The same nine stars are expected for every case, the five-letter value included, so the
        // mask does not follow the length of the key.
        EXPECT_EQ(fields["appKey"], "*********");
        std::string all = fields.dump();
        for (const char* secret : {c.data, c.env ? c.env : "abc123xyz"})
            EXPECT_EQ(all.find(secret), std::string::npos) << "the key does not show in a dump";
        // Covers rejected values too: the log may say that a key was refused but may not quote it.
        for (const auto& line : engine::Log::lines()) {
            EXPECT_EQ(line.text.find(c.data), std::string::npos) << line.text;
            if (c.env) {
                EXPECT_EQ(line.text.find(c.env), std::string::npos) << line.text;
            }
        }
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    unsetenv("MERGEDROP_AD_KEY");
}

TEST_F(RewardedVideo, ASecondServicesCopyRemovesItselfAndReportsRunOnce) {
    Rig& r = *rig;
    auto again = r.eng.build(R"({"template": "services/Services"})");
    ASSERT_EQ(again.size(), 1u);
    // The copy marks itself during build but leaves at the end of a frame, so the counts below are
    // taken one frame later.
    EXPECT_TRUE(again[0]->isMarkedForDestroy());
    r.eng.frames(1);
    EXPECT_EQ(engine::findAll<adsManager>().size(), 1u);
    EXPECT_EQ(engine::findAll<game::AchievementManager>().size(), 1u);
    EXPECT_EQ(adsManager::Instance.get(), r.ads);
    r.gm->SetReviveState();
    r.stand("reward");
    r.stand("close");
    r.eng.frames(1);
    // With two wrappers listening, the one close could record the revive twice and bring the
    // achievement below to 2.
    EXPECT_EQ(r.events, (std::vector<std::string>{"revive"})) << "one wrapper answers";
    EXPECT_EQ(r.achievement("Never Give Up"), 1);
}
