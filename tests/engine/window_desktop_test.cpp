// The desktop window: when the game opens one, and how it behaves once open.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/sdl/GameWindow.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/engine/TestEngine.h"

namespace {

// The game binary without --headless, under the environment prefix `env`.
testing_support::RunResult runGame(const std::string& env) {
    auto dir = testing_support::makeTempDir("desktop");
    std::string cmd = "env " + env + " timeout 20 " + MERGEDROP_BINARY + " --frames 2 --data " +
                      (dir / "data").string() + " 2>" + (dir / "err.txt").string();
    testing_support::RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    r.status = pclose(p);
    FILE* e = std::fopen((dir / "err.txt").c_str(), "r");
    if (e) {
        while (size_t n = fread(buf.data(), 1, buf.size(), e)) r.err.append(buf.data(), n);
        std::fclose(e);
    }
    return r;
}

// Sets one environment variable for the test's lifetime.
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

}  // namespace

TEST(WindowDesktop, WithoutADesktopDisplayTheGameFallsBackToTheHeadlessDump) {
    // No display at all; and a display named but a driver that shows nothing (SDL would open that one).
    for (const char* env : {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "-u WAYLAND_DISPLAY DISPLAY=:4242 SDL_VIDEODRIVER=offscreen",
                            "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"}) {
        SCOPED_TRACE(env);
        auto r = runGame(env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("no display to open a window on"), std::string::npos) << r.err;
        engine::Json dump = engine::Json::parse(r.out, nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << "a dump on stdout: " << r.out;
        EXPECT_EQ(dump["scene"]["index"], 0);
        EXPECT_EQ(dump["time"]["frame"], 2);
    }
}

TEST(WindowDesktop, KeepsAPlayableSizeAndF11TogglesFullScreenEscLeavesIt) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    // No GL for a window nobody sees: its drivers keep memory to the end of the process (the leak checker's find).
    ScopedEnv software("SDL_RENDER_DRIVER", "software");
    ScopedEnv plainSurface("SDL_FRAMEBUFFER_ACCELERATION", "0");
    engine::sdl::WindowOptions o;
    o.width = 540;
    o.height = 960;
    engine::sdl::GameWindow w;
    std::string err;
    ASSERT_TRUE(w.open(o, err)) << err;

    int mw = 0, mh = 0;
    w.minimumSize(mw, mh);
    EXPECT_EQ(mw, 270);
    EXPECT_EQ(mh, 480);
    w.resize(1, 1);
    int cw = 0, ch = 0;
    w.size(cw, ch);
    EXPECT_GE(cw, 270);
    EXPECT_GE(ch, 480);

    EXPECT_FALSE(w.fullscreen());
    EXPECT_FALSE(w.keyNamed("Escape")) << "Esc in a window does nothing";
    EXPECT_FALSE(w.fullscreen());
    EXPECT_TRUE(w.keyNamed("F11"));
    EXPECT_TRUE(w.fullscreen());
    EXPECT_TRUE(w.keyNamed("Escape"));
    EXPECT_FALSE(w.fullscreen());
    w.keyNamed("F11");
    w.keyNamed("F11");
    EXPECT_FALSE(w.fullscreen()) << "F11 toggles";
    EXPECT_FALSE(w.keyNamed("A"));
}

TEST(WindowDesktop, MinimumSizeKeepsTheGamesShape) {
    struct Case {
        int w, h, minW, minH;
    } cases[] = {{540, 960, 270, 480}, {1080, 2340, 221, 480}, {1080, 1920, 270, 480}, {200, 300, 200, 300}};
    for (auto& c : cases) {
        int w = 0, h = 0;
        engine::sdl::GameWindow::minimumSizeFor(c.w, c.h, w, h);
        EXPECT_EQ(w, c.minW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.minH) << c.w << "x" << c.h;
    }
}
