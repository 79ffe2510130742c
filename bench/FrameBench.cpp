// One headless game frame (one physics step, every component running) on a container of 100 resting pieces,
// against one raw Box2D step of a world holding the same bodies, shapes and hinges. Both run in this process,
// in alternating rounds, and the medians are compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "bench/BenchRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PlainWorldCopy.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 0.02;  // exactly one physics step per frame

bool invoke(const char* type, const char* method) {
    for (engine::Component* c : engine::world().components())
        if (c && c->classInfo().name == type) return c->classInfo().invoke(c, method);
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int runFrameComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    const int framesPerRound = 200;
    app::registerAllComponents();
    engine::Log::setEcho(false);
    auto data = std::filesystem::temp_directory_path() / ("mergedrop-bench-" + std::to_string(::getpid()));
    engine::EngineOptions eo;
    eo.assets = MERGEDROP_ASSETS_DIR;
    eo.data = data;
    eo.seed = 5;
    engine::Engine eng(eo);
    engine::installEngineModules(eng);
    std::string err;
    if (!eng.scenes().loadBuildList(err) || !eng.scenes().loadNow("ZandelScene", err)) {
        std::fprintf(stderr, "frame: cannot load ZandelScene: %s\n", err.c_str());
        return 1;
    }
    for (int i = 0; i < 30; ++i) eng.frame(kFrame);
    invoke("GameManager", "SetGameState");

    // 100 small pieces in a grid inside the container, released, then left to settle.
    engine::ReadContext ctx("bench");
    const char* tiers[] = {"zandel/unu", "zandel/doi"};
    std::vector<engine::Template> templates;
    for (const char* t : tiers) templates.push_back({t, engine::Assets::load<engine::Prefab>(t, ctx)});
    if (ctx.failed()) {
        std::fprintf(stderr, "frame: %s\n", ctx.errorText().c_str());
        return 1;
    }
    // A resting pile, not a merging one: the merge gate stays shut.
    for (engine::Component* c : engine::world().components())
        if (c && c->classInfo().name == "FruitManager") {
            engine::ReadContext set("bench");
            c->classInfo().field("allowMerge")->read(c->classInfo().self(c), engine::Json(false), set);
        }
    engine::SceneObject* container = engine::findObject("Box/Container");
    for (int i = 0; i < 100; ++i) {
        float x = -2.7f + 0.6f * static_cast<float>(i % 10);
        float y = -4.6f + 0.62f * static_cast<float>(i / 10);
        engine::SceneObject* p = engine::instantiate(templates[static_cast<size_t>(i % 2)], {x, y, 0}, {}, container);
        if (!p) return 1;
        for (auto& c : p->components())
            if (c->classInfo().name == "Fruit") c->classInfo().invoke(c.get(), "EnablePhysics");
    }
    for (int i = 0; i < 400; ++i) eng.frame(kFrame);

    auto* physics = engine::Physics2DWorld::get();
    if (!physics) return 1;
    std::vector<double> game, raw;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < framesPerRound; ++i) eng.frame(kFrame);
        auto t1 = Clock::now();
        game.push_back(std::chrono::duration<double>(t1 - t0).count() / framesPerRound);

        engine::PlainWorldCopy copy(*physics);
        auto t2 = Clock::now();
        for (int i = 0; i < framesPerRound; ++i) copy.step(static_cast<float>(kFrame));
        auto t3 = Clock::now();
        raw.push_back(std::chrono::duration<double>(t3 - t2).count() / framesPerRound);
    }
    double g = median(game), w = median(raw);
    std::printf("bodies: %zu (engine) / %d (raw)\n", physics->bodyCount(), engine::PlainWorldCopy(*physics).bodyCount());
    std::printf("game frame: %.1f us (median of %d rounds)\n", g * 1e6, rounds);
    std::printf("raw step:   %.1f us\n", w * 1e6);
    std::printf("ratio: %.3f\n", g / w);
    eng.shutdown();
    std::filesystem::remove_all(data);
    return 0;
}

bench::RegisterComparison reg("frame", runFrameComparison);

}  // namespace
