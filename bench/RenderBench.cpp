// Painting: a screenshot (software renderer) of the title and of a 100-piece game at 540x960 and 1080x1920, and
// the window's own CPU per frame against the 16.7 ms budget of 60 frames a second (run it on a display, e.g.
// `xvfb-run -s "-screen 0 1200x2000x24" mergedrop-bench window`).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRegistry.h"
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};
constexpr double kBudget = 1.0 / 60.0;

// The title, or the game with its pile.
bool prepare(bench::Session& s, bool game, std::string& err) {
    if (game) return s.pile(100, err);
    if (!s.load("TitleScene", err)) return false;
    // Half a second of frames, so the title is measured while running and not on its first frame.
    for (int i = 0; i < 30; ++i) s.engine().frame(1.0 / 60.0);
    return true;
}

// Times renderFrame on a fresh session for each pairing of scene and size, with the setup kept
// outside the clock. The closing ratio is the slowest 1080-wide median over one sixtieth of a
// second: 25 ms gives 1.5.
int runScreenshotComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    const char* keep = argc > 2 ? argv[2] : nullptr;  // a folder: the shots are written there to be looked at
    // No window is opened from these options; they are here because openFonts takes them.
    engine::sdl::WindowOptions fonts;
    std::string err;
    if (!engine::sdl::openFonts(fonts, err)) {
        std::fprintf(stderr, "screenshot: %s\n", err.c_str());
        return 1;
    }
    double worst = 0;
    for (bool game : {false, true})
        for (Size size : kSizes) {
            bench::Session s(size.w, size.h);
            if (!prepare(s, game, err)) {
                std::fprintf(stderr, "screenshot: %s\n", err.c_str());
                return 1;
            }
            std::vector<double> times;
            // Shared by the rounds, so after the loop it holds the last frame drawn, the one saved
            // below.
            engine::sdl::Image img;
            for (int r = 0; r < rounds; ++r) {
                auto t0 = bench::Clock::now();
                if (!engine::sdl::renderFrame(s.engine(), img, err)) {
                    std::fprintf(stderr, "screenshot: %s\n", err.c_str());
                    return 1;
                }
                times.push_back(bench::secondsSince(t0));
            }
            bench::Spread t = bench::Spread::of(times);
            std::printf("screenshot %s %dx%d: %s ms\n", game ? "game" : "title", size.w, size.h, t.text(1e3, 1).c_str());
            if (size.w == 1080) worst = std::max(worst, t.median);
            if (keep) {
                std::string file = std::string(keep) + "/shot-" + (game ? "game-" : "title-") + std::to_string(size.w) + ".png";
                // A shot that cannot be written is reported and the run goes on, since the timings
                // do not depend on it.
                if (!engine::sdl::writePng(file, img, err)) std::fprintf(stderr, "%s\n", err.c_str());
            }
        }
    std::printf("slowest screenshot at 1080x1920: %.1f ms\n", worst * 1e3);
    std::printf("ratio: %.3f\n", worst / kBudget);
    return 0;
}

// Runs a real window for each chosen pairing and averages the totals it leaves in stats. The ratio
// is the largest CPU time per frame over the budget: 5 ms a frame gives 0.3.
int runWindowComparison(int argc, char** argv) {
    long frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 300;
    if (!engine::sdl::windowAvailable()) {
        std::fprintf(stderr, "window: no display (run it under xvfb-run)\n");
        return 1;
    }
    double worst = 0;
    const char* only = argc > 2 ? argv[2] : nullptr;  // "title" or "game"
    for (bool game : {false, true})
        for (Size size : kSizes) {
            if (only && std::string(only) != (game ? "game" : "title")) continue;
            bench::Session s(size.w, size.h);
            engine::sdl::WindowStats stats;
            engine::sdl::WindowOptions o;
            o.width = size.w;
            o.height = size.h;
            // The stats.skip frames come on top of the number asked for.
            o.frames = frames + stats.skip;
            o.stats = &stats;
            // onOpen returns nothing, so the callback leaves its outcome in ok and err, which it
            // holds by reference; both outlive the runWindow call.
            bool ok = true;
            std::string err;
            // Built with the window open: its fonts measure the labels, as in the game.
            o.onOpen = [&](engine::Engine&) { ok = prepare(s, game, err); };
            // ok is tested apart from the exit code, which need not reflect a scene that failed to
            // load. Stopping at zero frames keeps the divisions below defined.
            if (engine::sdl::runWindow(s.engine(), o) != 0 || !ok || stats.frames <= 0) {
                std::fprintf(stderr, "window: %s\n", err.empty() ? "the window did not run" : err.c_str());
                return 1;
            }
            double cpu = stats.cpuSeconds / static_cast<double>(stats.frames);
            double wall = stats.wallSeconds / static_cast<double>(stats.frames);
            std::printf("window %s %dx%d: %ld frames, CPU %.2f ms a frame (%.2f of the 16.7 ms budget), wall %.2f ms "
                        "(%.1f fps), the cap slept in %ld frames (%.2f ms a frame)\n",
                        game ? "game" : "title", size.w, size.h, stats.frames, cpu * 1e3, cpu / kBudget, wall * 1e3,
                        1.0 / wall, stats.framesThatSlept, stats.sleptSeconds / static_cast<double>(stats.frames) * 1e3);
            worst = std::max(worst, cpu / kBudget);
        }
    std::printf("ratio: %.3f\n", worst);
    return 0;
}

// Constructed before main looks names up. The map is a static inside comparisons(), so it exists
// whichever file registers first.
bench::RegisterComparison regShot("screenshot", runScreenshotComparison);
bench::RegisterComparison regWindow("window", runWindowComparison);

}  // namespace
