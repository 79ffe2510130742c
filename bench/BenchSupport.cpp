/*
 * Counts allocations and disk flushes by defining operator new, fsync and fdatasync inside the
 * benchmark program, so engine code needs no change to be counted. The counters only grow: a
 * caller reads one before and after its work and subtracts. A Session builds an engine over its
 * own data folder; pile goes through load, switches the game state, makes pieces by reflection and
 * runs frames before anything is measured.
 */
#include "bench/BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <unistd.h>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gFsyncs{0};
}  // namespace

// Counting replacements: every allocation of the process goes through these. They pair malloc with free
// themselves, which the compiler cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so a zero size asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array adds one and not two.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The store's fsyncs, counted on their way to the C library.
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    // RTLD_NEXT finds the next definition after this one; a plain call to fsync here would call
    // itself without end. The lookup is done once and kept.
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    gFsyncs.fetch_add(1, std::memory_order_relaxed);
    return real ? real(fd) : -1;
}
extern "C" int fdatasync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    gFsyncs.fetch_add(1, std::memory_order_relaxed);
    return real ? real(fd) : -1;
}

namespace bench {

uint64_t allocations() { return gAllocations.load(); }
uint64_t fsyncs() { return gFsyncs.load(); }

Spread Spread::of(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    s.median = v[v.size() / 2];
    s.min = v.front();
    s.max = v.back();
    return s;
}

std::string Spread::text(double scale, int digits) const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f (%.*f-%.*f)", digits, median * scale, digits, min * scale, digits, max * scale);
    return buf;
}

Session::Session(int width, int height, uint64_t seed) {
    // Components register once per process, while a comparison may build several sessions.
    static bool registered = false;
    if (!registered) {
        app::registerAllComponents();
        registered = true;
    }
    engine::Log::setEcho(false);
    static int counter = 0;
    // The process id keeps concurrent runs apart, and the counter keeps the sessions of one
    // process apart.
    data_ = std::filesystem::temp_directory_path() /
            ("mergedrop-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    engine::EngineOptions eo;
    eo.assets = MERGEDROP_ASSETS_DIR;
    eo.data = data_;
    eo.seed = seed;
    eo.width = width;
    eo.height = height;
    engine_ = std::make_unique<engine::Engine>(eo);
    engine::installEngineModules(*engine_);
}

Session::~Session() {
    // The engine goes first because its data folder is deleted below; the error_code form keeps a
    // failed removal from throwing out of the destructor.
    engine_->shutdown();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
}

bool Session::load(const std::string& scene, std::string& error) {
    return engine_->scenes().loadBuildList(error) && engine_->scenes().loadNow(scene, error);
}

namespace {
bool invoke(const char* type, const char* method) {
    for (engine::Component* c : engine::world().components())
        if (c && c->classInfo().name == type) return c->classInfo().invoke(c, method);
    return false;
}
}  // namespace

bool Session::pile(int pieces, std::string& error) {
    if (!load("ZandelScene", error)) return false;
    engine::Engine& eng = *engine_;
    constexpr double kFrame = 0.02;
    for (int i = 0; i < 30; ++i) eng.frame(kFrame);
    invoke("GameManager", "SetGameState");
    engine::ReadContext ctx("bench");
    std::vector<engine::Template> templates;
    for (const char* t : {"zandel/unu", "zandel/doi"}) templates.push_back({t, engine::Assets::load<engine::Prefab>(t, ctx)});
    if (ctx.failed()) {
        error = ctx.errorText();
        return false;
    }
    // Set before the first piece is made, so the pieces meet with merging already off.
    for (engine::Component* c : engine::world().components())
        if (c && c->classInfo().name == "FruitManager") {
            engine::ReadContext set("bench");
            c->classInfo().field("allowMerge")->read(c->classInfo().self(c), engine::Json(false), set);
        }
    engine::SceneObject* container = engine::findObject("Box/Container");
    if (!container) {
        error = "no Box/Container in ZandelScene";
        return false;
    }
    // Rows from the container's floor up, centred on it.
    engine::Vec3 base{0, -4.6f, 0};
    if (engine::SceneObject* floor = engine::findObject("Box/Glass/Floor"))
        base = floor->transform().position() + engine::Vec3{0, 0.6f, 0};
    for (int i = 0; i < pieces; ++i) {
        // Ten columns 0.6 apart, from 2.7 left to 2.7 right of the base, with a new row 0.62
        // higher after each ten. Piece 23 is in column 3 of row 2, so it starts 0.9 left of the
        // base and 1.24 above it.
        float x = base.x - 2.7f + 0.6f * static_cast<float>(i % 10);
        float y = base.y + 0.62f * static_cast<float>(i / 10);
        engine::SceneObject* p = engine::instantiate(templates[static_cast<size_t>(i % 2)], {x, y, 0}, {}, container);
        if (!p) {
            error = "cannot make a piece";
            return false;
        }
        for (auto& c : p->components())
            if (c->classInfo().name == "Fruit") c->classInfo().invoke(c.get(), "EnablePhysics");
    }
    // 400 frames of 0.02 s give the pile eight seconds of game time to settle.
    for (int i = 0; i < 400; ++i) eng.frame(kFrame);
    return true;
}

}  // namespace bench
