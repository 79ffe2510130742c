// One headless game frame (one physics step, every component running) on the play scene with a pile of 100 real
// pieces (three bodies and two hinges each), against a step of the engine's own Box2D world: the same world, its
// contacts, listener and warm start, stepped directly. Two phases: the pile kept awake (sleeping off), and the pile
// asleep. Rounds alternate which side goes first; the ratio is worked out per round and its median quoted.
// Also: allocations per steady-state frame, and the draw list of such a frame against the game-logic frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRegistry.h"
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"

namespace {

constexpr double kFrame = 0.02;  // exactly one physics step per frame
constexpr int kPerRound = 100;

struct Phase {
    bench::Spread frame, step, ratio;
    double allocationsPerFrame = 0;
};

Phase measure(engine::Engine& eng, engine::Physics2DWorld& physics, int rounds) {
    std::vector<double> frames, steps, ratios;
    uint64_t allocs = 0;
    for (int r = 0; r < rounds; ++r) {
        auto runFrames = [&] {
            uint64_t a0 = bench::allocations();
            auto t0 = bench::Clock::now();
            for (int i = 0; i < kPerRound; ++i) eng.frame(kFrame);
            double s = bench::secondsSince(t0) / kPerRound;
            allocs += bench::allocations() - a0;
            return s;
        };
        auto runSteps = [&] {
            auto t0 = bench::Clock::now();
            for (int i = 0; i < kPerRound; ++i) physics.stepWorldOnly(kFrame);
            return bench::secondsSince(t0) / kPerRound;
        };
        double f, s;
        if (r % 2 == 0) {
            f = runFrames();
            s = runSteps();
        } else {
            s = runSteps();
            f = runFrames();
        }
        frames.push_back(f);
        steps.push_back(s);
        ratios.push_back(f / s);
    }
    Phase p;
    p.frame = bench::Spread::of(frames);
    p.step = bench::Spread::of(steps);
    p.ratio = bench::Spread::of(ratios);
    p.allocationsPerFrame = static_cast<double>(allocs) / (static_cast<double>(rounds) * kPerRound);
    return p;
}

void print(const char* name, const Phase& p) {
    std::printf("%s: game frame %s us, world step %s us, ratio %s, allocations per frame %.2f\n", name,
                p.frame.text(1e6, 1).c_str(), p.step.text(1e6, 1).c_str(), p.ratio.text().c_str(),
                p.allocationsPerFrame);
}

int runFrameComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    bench::Session session;
    std::string err;
    if (!session.pile(100, err)) {
        std::fprintf(stderr, "frame: %s\n", err.c_str());
        return 1;
    }
    engine::Engine& eng = session.engine();
    auto* physics = engine::Physics2DWorld::get();
    if (!physics) return 1;

    physics->setSleepingAllowed(false);
    for (int i = 0; i < 100; ++i) eng.frame(kFrame);
    std::printf("bodies: %zu, awake %zu, touching pairs %zu\n", physics->bodyCount(), physics->awakeBodyCount(),
                physics->touchingPairCount());
    Phase awake = measure(eng, *physics, rounds);
    print("awake", awake);

    physics->setSleepingAllowed(true);
    for (int i = 0; i < 3000 && physics->awakeBodyCount() > 0; ++i) eng.frame(kFrame);
    std::printf("asleep after settling: %zu of %zu bodies awake\n", physics->awakeBodyCount(), physics->bodyCount());
    Phase asleep = measure(eng, *physics, rounds);
    print("asleep", asleep);
    std::printf("allocations per frame: %.2f\n", std::max(awake.allocationsPerFrame, asleep.allocationsPerFrame));
    std::printf("ratio awake: %.3f\n", awake.ratio.median);
    std::printf("ratio asleep: %.3f\n", asleep.ratio.median);
    std::printf("ratio: %.3f\n", std::max(awake.ratio.median, asleep.ratio.median));
    return 0;
}

// The draw list of that 100-piece frame (world and UI) against the game-logic frame itself.
int runDrawComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    bench::Session session;
    std::string err;
    if (!session.pile(100, err)) {
        std::fprintf(stderr, "draw: %s\n", err.c_str());
        return 1;
    }
    engine::Engine& eng = session.engine();
    auto* render = eng.module<engine::RenderModule>();
    if (!render) return 1;
    engine::DrawList list;
    render->buildDrawList(list);
    std::vector<double> builds, frames, ratios;
    uint64_t allocs = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = bench::Clock::now();
        for (int i = 0; i < kPerRound; ++i) eng.frame(kFrame);
        double f = bench::secondsSince(t0) / kPerRound;
        uint64_t a0 = bench::allocations();
        t0 = bench::Clock::now();
        for (int i = 0; i < kPerRound; ++i) render->buildDrawList(list);
        double b = bench::secondsSince(t0) / kPerRound;
        allocs += bench::allocations() - a0;
        frames.push_back(f);
        builds.push_back(b);
        ratios.push_back(b / f);
    }
    std::printf("draw list: %zu vertices, %zu items, %zu texts\n", list.vertices().size(), list.items().size(),
                list.texts().size());
    std::printf("draw-list build %s us, game-logic frame %s us, allocations per build %.1f\n",
                bench::Spread::of(builds).text(1e6, 1).c_str(), bench::Spread::of(frames).text(1e6, 1).c_str(),
                static_cast<double>(allocs) / (static_cast<double>(rounds) * kPerRound));
    bench::Spread ratio = bench::Spread::of(ratios);
    std::printf("ratio spread: %s\n", ratio.text().c_str());
    std::printf("ratio: %.3f\n", ratio.median);
    return 0;
}

bench::RegisterComparison reg("frame", runFrameComparison);
bench::RegisterComparison regDraw("draw", runDrawComparison);

}  // namespace
