/*
 * Feeds pointer and touch events to an engine and checks, frame by frame, what `Pointer` then
 * reports. The feed calls and the `pointer` command only queue events; the next frame's input step
 * applies them, so each test feeds first, runs a frame and then reads. `Pointer` is reached
 * through static calls, so every test and every table case makes its own `TestEngine` to start
 * with nothing pressed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/Pointer.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

using testing_support::sized;

namespace {
// Groups the three flags so that one comparison covers a whole frame, and a failure prints them as
// digits, such as 110 for down and held.
struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
};
Seen seen() { return {Pointer::down(), Pointer::held(), Pointer::up()}; }
std::ostream& operator<<(std::ostream& o, const Seen& s) { return o << s.down << s.held << s.up; }
}  // namespace

TEST(InputPointer, DownHeldUpFromEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;  // per frame: the events before it ("d" down, "u" up, "m" move)
        std::vector<Seen> expected;
    };
    // In "dudu" the first frame takes the first press and keeps its release back. The second frame
    // applies that release and the next press, hence all three flags. The last release is left for
    // the third frame.
    const Case cases[] = {
        {"press, hold, release", {"d", "", "m", "u", ""},
         {{true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"a release in its press's frame waits for the next", {"du", "", ""},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"two taps in one frame: two presses, each released a frame later", {"dudu", "", ""},
         {{true, true, false}, {true, true, true}, {false, false, true}}},
        {"a kept release keeps its place before later moves", {"dum", ""},
         {{true, true, false}, {false, false, true}}},
        {"up, down in one frame: a new press", {"d", "ud", ""},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"up without a press is nothing", {"u", "m"}, {{false, false, false}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so that a release kept back by one cannot show up in the
        // next.
        TestEngine t;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (char e : c.frames[f]) {
                if (e == 'd') Pointer::feedDown({10, 20});
                if (e == 'u') Pointer::feedUp({11, 21});
                if (e == 'm') Pointer::feedMove({12, 22});
            }
            t.frames(1);
            EXPECT_EQ(seen(), c.expected[f]) << c.name << ", frame " << f;
        }
    }
}

TEST(InputPointer, PositionIsAlwaysDefined) {
    TestEngine t(sized(400, 800));
    EXPECT_EQ(Pointer::position(), (Vec2{200, 400}));  // the screen's centre until the first event
    Pointer::feedMove({5, 6});
    EXPECT_EQ(Pointer::position(), (Vec2{200, 400}));  // events count from the next input step
    t.frames(1);
    EXPECT_EQ(Pointer::position(), (Vec2{5, 6}));
    Pointer::feedDown({30, 40});
    // Press and move arrive in one frame: `pressPosition` stays where the press began, while
    // `position` takes the last event.
    Pointer::feedMove({35, 45});
    t.frames(1);
    EXPECT_EQ(Pointer::pressPosition(), (Vec2{30, 40}));
    EXPECT_EQ(Pointer::position(), (Vec2{35, 45}));
}

TEST(InputPointer, RunnerCommandFeedsThePointer) {
    TestEngine t;
    const Commands::Entry* cmd = t->commands().find("pointer");
    ASSERT_NE(cmd, nullptr);
    std::ostringstream out;
    auto run = [&](std::vector<std::string> args, std::string& err) {
        CommandContext ctx{t.get(), out, std::move(args), ""};
        return cmd->fn(ctx, err);
    };
    std::string err;
    ASSERT_TRUE(run({"down", "100", "250.5"}, err)) << err;
    t.frames(1);
    EXPECT_TRUE(Pointer::down());
    EXPECT_EQ(Pointer::position(), (Vec2{100, 250.5f}));
    // An unknown action, a coordinate that is not a number and a missing coordinate.
    for (auto bad : std::vector<std::vector<std::string>>{{"press", "1", "2"}, {"down", "x", "2"}, {"down", "1"}}) {
        // Emptied each time, so that every refusal has to supply its own message.
        err.clear();
        EXPECT_FALSE(run(bad, err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(InputPointer, ExtraTouchesAreKeptForControls) {
    TestEngine t;
    Pointer::feedDown({10, 10});
    Pointer::feedTouch(1, Touch::Phase::Began, {300, 500});
    t.frames(1);
    ASSERT_EQ(Pointer::touches().size(), 2u);
    // The press fed through `feedDown` is listed as touch 0, ahead of the extra finger.
    EXPECT_EQ(Pointer::touches()[0].id, 0);
    EXPECT_EQ(Pointer::touches()[1].id, 1);
    EXPECT_EQ(Pointer::touches()[1].phase, Touch::Phase::Began);
    Pointer::feedTouch(1, Touch::Phase::Moved, {310, 505});
    t.frames(1);
    EXPECT_EQ(Pointer::touches()[1].phase, Touch::Phase::Moved);
    EXPECT_EQ(Pointer::touches()[1].position, (Vec2{310, 505}));
    EXPECT_TRUE(Pointer::held());  // the primary is untouched by the second finger
    Pointer::feedTouch(1, Touch::Phase::Ended, {310, 505});
    t.frames(1);
    // An ended touch stays listed for one frame so that controls can see it end, and is dropped in
    // the next. Touch 0 is still pressed, which leaves one.
    EXPECT_EQ(Pointer::touches()[1].phase, Touch::Phase::Ended);
    t.frames(1);
    EXPECT_EQ(Pointer::touches().size(), 1u);
}
