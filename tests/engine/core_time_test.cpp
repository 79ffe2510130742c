// Time, delayed calls, timed sequences and broadcasts.
#include <gtest/gtest.h>

#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using fixtures::events;
using fixtures::Listener;
using fixtures::Probe;
using testing_support::TestEngine;

namespace {

// gtest builds a new fixture for each test, so engine and clock start afresh. The event list and
// the `onShout` broadcast are static and outlive a test, which is why `SetUp` clears them.
class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before `build`, which looks up the component type "Probe" by its name in the
        // JSON.
        fixtures::registerFixtures();
        events().clear();
        fixtures::Shout::onShout.clear();
        auto roots = eng.build(R"({"name": "P", "components": [{"type": "Probe"}]})");
        probe = roots[0]->getComponent<Probe>();
    }
    // The lambda is called on the spot because the options have to be changed before the engine is
    // constructed from them.
    TestEngine eng{[] {
        testing_support::TestEngineOptions o;
        o.modules = false;
        return o;
    }()};
    // Owned by its object in the engine, so it must not be used once a test has destroyed that
    // object and run a frame.
    Probe* probe = nullptr;
};

}  // namespace

// 1.0 s is capped to 0.1 and then halved to 0.05. Scaling first would give 0.5, capped to 0.1.
// `unscaledDelta` keeps the full second.
TEST_F(Timing, DeltaIsCappedBeforeScaling) {
    eng->clock().timeScale = 0.5;
    eng->frame(1.0);
    EXPECT_DOUBLE_EQ(eng->clock().delta, 0.05);
    EXPECT_DOUBLE_EQ(eng->clock().unscaledDelta, 1.0);
}

// One frame is 1/60 s, so a delay of 0.1 s falls due on the sixth frame.
TEST_F(Timing, DelayedCallsRunWhenDueAndFreezeAtTimeScaleZero) {
    probe->callLater("Bump", 0.1f);
    eng.frames(5);  // 0.083 s
    EXPECT_EQ(probe->counter, 0);
    eng.frames(1);  // 0.1 s
    EXPECT_EQ(probe->counter, 1);

    probe->callLater("Bump", 0.1f);
    Time::setScale(0);
    // The delay counts scaled time, so five real seconds bring the call no nearer, yet it stays
    // pending and is not dropped.
    eng.seconds(5);
    EXPECT_EQ(probe->counter, 1);
    EXPECT_TRUE(probe->isCallPending("Bump"));
    Time::setScale(1);
    // Slightly more than the 0.1 s delay, so that rounding does not decide the result.
    eng.seconds(0.11);
    EXPECT_EQ(probe->counter, 2);
}

TEST_F(Timing, DelayedCallCanBeCancelledAndNamesAMethod) {
    probe->callLater("Bump", 0.05f);
    probe->cancelCall("Bump");
    eng.seconds(0.2);
    EXPECT_EQ(probe->counter, 0);
    // The name is checked when the call is made: the error is expected before any further frame
    // has run.
    probe->callLater("NoSuchMethod", 0.0f);
    EXPECT_TRUE(Log::contains("no method 'NoSuchMethod'", LogLevel::Error));
}

TEST_F(Timing, SequenceFirstStepRunsInlineAndZeroSecondsResumesOnALaterFrame) {
    std::vector<std::string> steps;
    // A coroutine lambda reaches its captures through the lambda object, so the lambda is kept in
    // a variable that outlives the steps instead of being called as a temporary.
    auto seq = [&]() -> Sequence {
        steps.push_back("first");
        co_await seconds(0);
        steps.push_back("after-zero");
        co_await seconds(0.1f);
        steps.push_back("after-0.1");
    };
    probe->startSequence(seq());
    // `startSequence` itself runs the body up to its first `co_await`, so no frame is needed for
    // this step.
    ASSERT_EQ(steps, std::vector<std::string>{"first"});
    eng.frames(1);
    EXPECT_EQ(steps.back(), "after-zero");
    // The 0.1 s count from the resume after `seconds(0)`, not from the start of the sequence.
    eng.frames(5);  // 0.083 s of the 0.1
    EXPECT_EQ(steps.back(), "after-zero");
    eng.frames(1);
    EXPECT_EQ(steps.back(), "after-0.1");
}

TEST_F(Timing, AtTimeScaleZeroSecondWaitsFreezeButFrameWaitsGoOn) {
    int secondsDone = 0, nextDone = 0, endDone = 0;
    auto waitSeconds = [&]() -> Sequence {
        co_await seconds(0.05f);
        ++secondsDone;
    };
    auto waitNext = [&]() -> Sequence {
        co_await nextFrame();
        ++nextDone;
    };
    auto waitEnd = [&]() -> Sequence {
        co_await endOfFrame();
        ++endDone;
    };
    Time::setScale(0);
    probe->startSequence(waitSeconds());
    probe->startSequence(waitNext());
    probe->startSequence(waitEnd());
    // Far more frames than 0.05 s would need at normal speed, which is 3. The other two bodies end
    // after one wait, so their counters stop at 1.
    eng.frames(30);
    EXPECT_EQ(secondsDone, 0);
    EXPECT_EQ(nextDone, 1);
    EXPECT_EQ(endDone, 1);
}

TEST_F(Timing, EndOfFrameResumesInTheSameFrameAndAgainEachFrame) {
    std::vector<uint64_t> frames;
    auto seq = [&]() -> Sequence {
        for (int i = 0; i < 3; ++i) {
            co_await endOfFrame();
            frames.push_back(Time::frame());
        }
    };
    eng.frames(1);
    // Read after a whole frame, so `f` is a frame that is already over.
    uint64_t f = Time::frame();
    // Started outside a frame: the first end of frame is the next frame's.
    probe->startSequence(seq());
    eng.frames(3);
    // Each wait must last until the next frame's end. If it resumed within the same pass, one
    // number would appear several times.
    EXPECT_EQ(frames, (std::vector<uint64_t>{f + 1, f + 2, f + 3}));
}

TEST_F(Timing, SequenceStopsByHandleAndEndsWithItsObject) {
    int ticks = 0;
    // The loop has no end of its own, so only `stopSequence` or the end of its owner can finish
    // it.
    auto loop = [&]() -> Sequence {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    };
    SequenceHandle h = probe->startSequence(loop());
    eng.frames(2);
    // One tick runs inside `startSequence` and one in each of the two frames.
    EXPECT_EQ(ticks, 3);
    probe->stopSequence(h);
    EXPECT_FALSE(h);
    eng.frames(2);
    EXPECT_EQ(ticks, 3);

    SequenceHandle h2 = probe->startSequence(loop());
    destroy(&probe->object());
    eng.frames(1);
    eng.frames(3);
    EXPECT_FALSE(h2);
    // Both sequences must be gone from the engine's list, not merely idle.
    EXPECT_EQ(eng->sequences().size(), 0u);
}

TEST_F(Timing, NowDuringAPhysicsStepIsTheStepsTime) {
    // A module standing in for the physics step: a delayed call made inside the step counts from the step.
    struct StepProbe : Module {
        Probe* p;
        std::vector<double> stepTimes;
        void fixedStep(double) override {
            stepTimes.push_back(Time::nowPrecise());
            // Only the first step schedules the call, at 0.02 + 0.001 = 0.021. Counted from the
            // frame's own time it would be due at 0.0343 and miss this frame.
            if (stepTimes.size() == 1) p->callLater("Bump", 0.001f);
        }
    };
    auto& m = eng->addModule(std::make_unique<StepProbe>());
    // `p` has no initial value, so it is set before the first frame can reach `fixedStep`.
    m.p = probe;
    eng.frames(1);  // 0.0167: no step yet
    EXPECT_TRUE(m.stepTimes.empty());
    eng.frames(1);  // 0.0333: one step at 0.02; the call is due at 0.021 <= 0.0333
    ASSERT_EQ(m.stepTimes.size(), 1u);
    EXPECT_NEAR(m.stepTimes[0], 0.02, 1e-9);
    EXPECT_EQ(probe->counter, 1) << "due in the same frame's delayed-call pass";
    Time::setScale(0);
    eng.frames(10);
    EXPECT_EQ(m.stepTimes.size(), 1u) << "no physics step at time scale 0";
}

TEST_F(Timing, BroadcastOrderCopyOnRaiseAndDestroyedOwners) {
    auto roots = eng.build(R"([{"name": "L1", "components": [{"type": "Listener", "label": "l1"}]},
                                {"name": "L2", "components": [{"type": "Listener", "label": "l2"}]},
                                {"name": "L3", "components": [{"type": "Listener", "label": "l3"}]}])");
    auto* l1 = roots[0]->getComponent<Listener>();
    auto* l2 = roots[1]->getComponent<Listener>();
    auto* l3 = roots[2]->getComponent<Listener>();
    events().clear();
    fixtures::Shout::onShout.raise(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"l1:1", "l2:1", "l3:1"}));

    // During a raise: l1 removes l2 (skipped) and subscribes l4's handler (not called by this raise).
    events().clear();
    auto extra = eng.build(R"({"name": "L4", "components": [{"type": "Listener", "label": "l4"}]})");
    auto* l4 = extra[0]->getComponent<Listener>();
    // L4 subscribed when it was built. It is taken out here so that only l1's reaction adds it, in
    // the middle of a raise.
    fixtures::Shout::onShout.remove(l4, &Listener::Heard);
    // l1 is called first, so l2 has not been reached yet when it is removed.
    l1->react = [&](Listener&, int) {
        fixtures::Shout::onShout.remove(l2, &Listener::Heard);
        fixtures::Shout::onShout.add(l4, &Listener::Heard);
    };
    fixtures::Shout::onShout.raise(2);
    EXPECT_EQ(events(), (std::vector<std::string>{"l1:2", "l3:2"}));
    // Cleared so that the raises below do not subscribe l4 again.
    l1->react = nullptr;

    // A destroyed owner's subscription is gone even though it never unsubscribed.
    events().clear();
    fixtures::Shout::onShout.add(probe, [](int v) { events().push_back("probe:" + std::to_string(v)); });
    fixtures::Shout::onShout.raise(3);
    EXPECT_EQ(events().back(), "probe:3");
    destroy(&probe->object());
    eng.frames(1);
    events().clear();
    fixtures::Shout::onShout.raise(4);
    // l2 stays removed, l4 comes last because it was added last, and the probe's entry has gone
    // with its object.
    EXPECT_EQ(events(), (std::vector<std::string>{"l1:4", "l3:4", "l4:4"}));
    (void)l3;
    fixtures::Shout::onShout.clear();
    fixtures::Shout::onShout.raise(5);  // no listeners: nothing happens
}
