// The engine's physics step against plain Box2D on the same pile: 100 pieces (a box root and a circle sensor body
// hinged to it) in a walled container. Prints both times and, last, "ratio: N" (engine time over raw time).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/CircleCollider.h"
#include "engine/physics2d/Hinge2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/ReferencePile.h"

namespace engine {
void installPhysics2D(Engine& engine);
}

namespace {

using namespace engine;
using Stopwatch = std::chrono::steady_clock;

SceneObject* staticBox(World& w, SceneObject* parent, const char* name, Vec2 center, Vec2 size) {
    SceneObject* o = w.createObject(name, parent);
    o->setActive(false);
    o->transform().setPosition({center.x, center.y, 0});
    o->addComponent<BoxCollider>()->setSize(size);
    o->setActive(true);
    return o;
}

// The same pile as ReferencePile, through components. Returns the piece roots.
std::vector<SceneObject*> buildPile(World& w, const PileLayout& l) {
    SceneObject* container = w.createObject("Container");
    const float half = l.containerHalfWidth, t = l.wallThickness;
    staticBox(w, container, "Floor", {0, -t / 2}, {2 * half + 2 * t, t});
    staticBox(w, container, "LeftWall", {-half - t / 2, l.wallHeight / 2}, {t, l.wallHeight});
    staticBox(w, container, "RightWall", {half + t / 2, l.wallHeight / 2}, {t, l.wallHeight});
    std::vector<SceneObject*> roots;
    for (int i = 0; i < l.pieces; ++i) {
        Vec2 p = l.pieceStart(i);
        SceneObject* root = w.createObject("Piece", container);
        root->setActive(false);
        root->transform().setPosition({p.x, p.y, 0});
        auto* body = root->addComponent<Body2D>();
        body->setMass(l.pieceMass);
        root->addComponent<BoxCollider>()->setSize(l.boxSize);
        SceneObject* sensor = w.createObject("Sensor", root);
        auto* sb = sensor->addComponent<Body2D>();
        sb->setMass(l.sensorMass);
        auto* circle = sensor->addComponent<CircleCollider>();
        circle->setRadius(l.sensorRadius);
        circle->setTrigger(true);
        sensor->addComponent<Hinge2D>()->connectedBody = body;
        root->setActive(true);
        roots.push_back(root);
    }
    return roots;
}

int runPhysicsComparison(int argc, char** argv) {
    int rounds = 40, perRound = 25, warmup = 50;
    // Optional: rounds of 25 steps, and steps run before measuring.
    if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
    if (argc > 2) warmup = std::max(0, std::atoi(argv[2]));
    Log::setEcho(false);
    auto data = std::filesystem::temp_directory_path() / "mergedrop-bench-physics";
    std::filesystem::create_directories(data);
    EngineOptions eo;
    eo.assets = MERGEDROP_ASSETS_DIR;
    eo.data = data;
    Engine eng(eo);
    installPhysics2D(eng);
    Physics2DWorld* phys = eng.module<Physics2DWorld>();
    if (!phys) {
        std::printf("no physics module\n");
        return 1;
    }

    PileLayout layout;
    std::vector<SceneObject*> roots = buildPile(eng.world(), layout);
    ReferencePile raw(layout);
    const float dt = static_cast<float>(engine::Clock::kFixedDelta);

    // Both piles start falling from the same grid; step them in alternating bursts so both see the same phases
    // (falling, settling, at rest) and the same machine state.
    for (int i = 0; i < warmup; ++i) {
        phys->fixedStep(dt);
        raw.step(dt);
    }
    double engineSec = 0, rawSec = 0;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        auto run = [&](bool engineSide) {
            auto t0 = Stopwatch::now();
            for (int i = 0; i < perRound; ++i) {
                if (engineSide) phys->fixedStep(dt);
                else raw.step(dt);
            }
            return std::chrono::duration<double>(Stopwatch::now() - t0).count();
        };
        double e, w;
        if (r % 2 == 0) {
            e = run(true);
            w = run(false);
        } else {
            w = run(false);
            e = run(true);
        }
        engineSec += e;
        rawSec += w;
        ratios.push_back(e / w);
    }
    // The two piles should have moved alike.
    float drift = 0;
    for (int i = 0; i < layout.pieces; ++i) {
        Vec3 e = roots[i]->transform().position();
        Vec2 b = raw.piecePosition(i);
        drift = std::max(drift, std::hypot(e.x - b.x, e.y - b.y));
    }
    const int steps = rounds * perRound;
    std::printf("pile: %d pieces, %d steps measured after %d, %zu touching pairs (raw: %d touching contacts)\n",
                layout.pieces, steps, warmup, phys->touchingPairCount(), raw.touchingContacts());
    std::printf("largest position difference engine vs raw: %.6f\n", drift);
    std::printf("engine step: %.2f us\n", engineSec / steps * 1e6);
    std::printf("raw Box2D step: %.2f us\n", rawSec / steps * 1e6);
    // The median of the bursts' ratios: a burst disturbed by other work on the machine does not sway it.
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio of totals: %.3f\n", engineSec / rawSec);
    std::printf("ratio: %.3f\n", ratios[ratios.size() / 2]);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}

static bench::RegisterComparison reg("physics", runPhysicsComparison);

}  // namespace
