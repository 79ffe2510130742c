#include "app/App.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/Components.h"

namespace app {

namespace {

// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12px" fails the pointer test. Leading spaces and a plus sign fail too, and a value too large
// for long sets r.ec. Minus signs pass, so callers check the range.
bool parseNumber(const std::string& s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// The defaults quoted here repeat the initial values in AppOptions (540x960, 1/60, seed 0), so a
// change there needs one here.
std::string usage() {
    return "usage: mergedrop [options]\n"
           "\n"
           "  --headless            run without a window: the script runner (see --script)\n"
           "  --scene NAME|INDEX    the first scene (default: build index 0, the title)\n"
           "  --data DIR            where the saved data lives (default: $XDG_DATA_HOME/mergedrop,\n"
           "                        or ~/.local/share/mergedrop)\n"
           "  --seed N              seed of the random numbers, so a run repeats exactly (default 0)\n"
           "  --size WxH            screen size in pixels (default 540x960, portrait)\n"
           "  --script FILE|-       headless: commands to run, one a line (- reads standard input)\n"
           "  --frame-time S        headless: the fixed frame time in seconds (default 1/60)\n"
           "  --frames N            quit after N frames (window), or run N frames then dump (headless,\n"
           "                        without a script)\n"
           "  --fullscreen          window: start in full screen\n"
           "  --font FILE           the font (default: DejaVu Sans from fonts-dejavu-core)\n"
           "  --assets DIR          the assets folder (default: the one built in)\n"
           "  --help                this text\n"
           "\n"
           "Script commands (headless):\n"
           "  frames N | seconds S | pointer down|move|up X Y | click PATH | press PATH | release PATH\n"
           "  touch ID down|move|up X Y (a finger beside the primary pointer, ID from 1)\n"
           "  set SELECTOR VALUE | call SELECTOR.Method [ARGS] | load NAME|INDEX\n"
           "  ads available|unavailable|reward|fail|close | screenshot FILE.png | dump [SELECTOR ...] | quit\n"
           "  SELECTOR: Type.field, path/to/object:Type.field, store.KEY, store, scene, time, log, objects\n"
           "  A path step Name#k names the k-th sibling called Name. Pointer commands, click, press, release,\n"
           "  call and set of a field act at the next frame's input step; set store.KEY writes at once.\n";
}

// Stops at the first bad argument with `error` set; options read before it stay in `o`. --help
// does not end the parsing, so a later mistake is still reported.
bool parseArgs(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data") { if (!value(v)) return false; o.data = v; }
        else if (a == "--assets") { if (!value(v)) return false; o.assets = v; }
        else if (a == "--font") { if (!value(v)) return false; o.font = v; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            long n;
            if (!parseNumber(v, n) || n < 0) { error = "--seed takes a whole number >= 0"; return false; }
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Zero is a valid count and differs from the default of -1, which means that no count
            // was given.
            if (!parseNumber(v, o.frames) || o.frames < 0) { error = "--frames takes a whole number >= 0"; return false; }
        } else if (a == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            long w = 0, h = 0;
            // "540x960" splits at index 3 into "540" and "960". "540x960x2" fails because its
            // second part, "960x2", is not wholly a number. The npos test comes first, so nothing
            // is cut when there is no 'x'.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size takes WxH, e.g. 540x960";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            char* end = nullptr;
            double t = std::strtod(v.c_str(), &end);
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused as well. An empty value reads as 0 and fails t > 0.
            if (!end || *end || !(t > 0 && t <= 1)) { error = "--frame-time takes seconds in (0, 1]"; return false; }
            o.frameTime = t;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

void registerAllComponents() {
    static bool done = false;
    // Later calls return here, so run may be called after someone else has registered the classes.
    if (done) return;
    done = true;
    engine::registerEngineComponents();
    game::registerGameComponents();
}

int run(const AppOptions& o) {
    registerAllComponents();
    engine::EngineOptions eo;
    eo.assets = o.assets.empty() ? std::filesystem::path(MERGEDROP_ASSETS_DIR) : o.assets;
    eo.data = o.data.empty() ? engine::KeyValueStore::defaultFolder() : o.data;
    eo.seed = o.seed;
    eo.width = o.width;
    eo.height = o.height;
    // The display is not asked about when --headless is given. From here on `window` decides the
    // mode, so a missing display leads down the same path as --headless.
    bool window = !o.headless && engine::sdl::windowAvailable();
    eo.headless = !window;
    engine::Engine eng(eo);
    engine::installEngineModules(eng);

    engine::sdl::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.frames = o.frames;
    // The resolved folder, not o.data, so the default is passed on too.
    wo.dataDir = eo.data;
    if (!o.font.empty()) wo.fontPath = o.font;
    if (!window) engine::sdl::installHeadless(eng, wo);
    // The sound device is chosen before the first scene, so sources that play on start reach it.
    else engine::sdl::installSdlAudio(eng);

    std::string error;
    // Must come before the index lookup below, which reads the list this call fills.
    if (!eng.scenes().loadBuildList(error)) {
        std::fprintf(stderr, "mergedrop: %s\n", error.c_str());
        return 1;
    }
    std::string first = o.scene;
    // An empty or all-digit value is a build index, anything else a scene name: "2" picks the
    // third entry of the list, "Level2" is looked up by name.
    if (first.empty() || std::all_of(first.begin(), first.end(), ::isdigit)) {
        long index = 0;
        if (!first.empty()) parseNumber(first, index);
        if (index < 0 || index >= static_cast<long>(eng.scenes().buildList().size())) {
            std::fprintf(stderr, "mergedrop: scene index %ld is not in the build list\n", index);
            return 1;
        }
        first = eng.scenes().buildList()[static_cast<size_t>(index)];
    }
    if (!eng.scenes().loadNow(first, error)) {
        std::fprintf(stderr, "mergedrop: the scene '%s' cannot be loaded:\n  %s\n", first.c_str(), error.c_str());
        return 1;
    }

    if (window) return engine::sdl::runWindow(eng, wo);

    // Reached without a window in both cases; the notice is only for those who did not ask for
    // headless.
    if (!o.headless)
        std::fprintf(stderr, "mergedrop: no display to open a window on; running headless and printing a dump\n");
    Runner runner(eng, o.frameTime);
    if (o.script.empty()) {
        // Without --frames one frame runs before the dump. With --frames 0 the dump shows the
        // state right after the scene was loaded.
        long frames = o.frames < 0 ? 1 : o.frames;
        for (long i = 0; i < frames; ++i) runner.frame();
        std::string err;
        runner.execute("dump", 0, std::cout, err);
        eng.shutdown();
        return 0;
    }
    // Runner::run gives 0 for a script that ran through and 2 for one that stopped on an error; an
    // unreadable script file also gives 2.
    int status;
    if (o.script == "-") {
        status = runner.run(std::cin, std::cout, std::cerr);
    } else {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "mergedrop: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
        status = runner.run(in, std::cout, std::cerr);
    }
    eng.shutdown();
    return status;
}

}  // namespace app
