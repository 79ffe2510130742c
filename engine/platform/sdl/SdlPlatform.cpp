/*
 * Drives the game in a desktop window, or renders single frames without one. runWindow starts SDL,
 * opens the fonts and then the window, and loops: events go to the pointer, the UI and the engine,
 * engine.frame advances the game, buildList fetches the draw list, and a Painter puts it on the
 * GPU renderer or on the window's surface. renderFrame sends the same kind of list through an
 * offscreen painter into plain RGBA bytes; F12 and the headless screenshot command both reach it
 * through saveScreenshot. Fonts are one shared instance, so openFonts has to succeed before
 * renderFrame will produce a picture.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/ui/UiModule.h"

#include <SDL.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlPainter.h"
#include "engine/render/RenderModule.h"
#include "engine/services/LeaderboardModule.h"

namespace engine::sdl {

namespace {

// Without a render module the list is emptied and given the screen's size, so callers can still
// fit a viewport and paint. The clear matters because runWindow hands in the same list every
// frame.
void buildList(Engine& engine, DrawList& list) {
    if (auto* rm = engine.module<RenderModule>()) {
        rm->buildDrawList(list);
    } else {
        list.clear();
        list.setSize(engine.screenWidth(), engine.screenHeight());
    }
}

// User plus kernel time since the process started, so a caller measures a stretch by subtracting
// two readings. 1 s 250000 us of user time and 500000 us of kernel time give 1.75.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    char buf[32];
    // localtime_r fills this local struct instead of the C library's shared one, so other threads'
    // time calls cannot change it midway.
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

bool openFonts(const WindowOptions& o, std::string& error) {
    if (!Fonts::instance().open(o.fontPath, o.boldFontPath, error)) return false;
    // Installed only after the fonts have opened; on failure TextMetrics stays as it was. The
    // lambda captures nothing and looks the instance up on each call, so it holds no reference
    // that could go stale.
    TextMetrics::install([](std::string_view text, float size, bool bold) {
        return Fonts::instance().measure(text, size, bold);
    });
    return true;
}

// On success `out` holds w * h * 4 bytes of RGBA, top row first, with no padding between rows.
// Both failure paths return before `out` is touched and leave the reason in `error`.
bool renderFrame(Engine& engine, Image& out, std::string& error) {
    if (!Fonts::instance().ready()) {
        error = "screenshot: no font is open (see the font error above)";
        return false;
    }
    // At least one pixel each way, so a screen size of zero still gives a surface that can be
    // created.
    int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    // The offscreen target and its painter are kept between shots of one size, so labels already rendered
    // (the painter's text cache) are not rendered again for every shot. Each shot still paints every pixel.
    struct Offscreen {
        int w = 0, h = 0;
        SDL_Surface* surface = nullptr;
        std::unique_ptr<Painter> painter;
        // The painter goes first because it was built on the surface. Nulling the pointer lets
        // this run again, from a resize or the destructor, without freeing twice.
        void release() {
            painter.reset();
            if (surface) SDL_FreeSurface(surface);
            surface = nullptr;
        }
        ~Offscreen() { release(); }
    };
    // One target for the whole process, kept until exit. Calls must not overlap, since they would
    // paint into the same surface.
    static Offscreen off;
    // The null check also covers an earlier failed attempt: the size is recorded only after a
    // surface exists, so the next call tries again.
    if (off.w != w || off.h != h || !off.surface) {
        off.release();
        // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which lets the
        // rows below be copied without swapping channels.
        off.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!off.surface) {
            error = std::string("screenshot: cannot make a surface: ") + SDL_GetError();
            return false;
        }
        off.painter = std::make_unique<Painter>(off.surface);
        off.w = w;
        off.h = h;
    }
    SDL_Surface* surface = off.surface;
    {
        DrawList list;
        buildList(engine, list);
        // The last argument is the one runWindow passes as wholeFrame: every pixel is read back
        // below, not just those that changed since the last shot.
        off.painter->paint(list, Viewport::fit(list.width(), list.height(), w, h), true);
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which may be larger than w * 4. The output is packed:
        // at a width of 540, row 2 starts at byte 4320.
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        std::copy(row, row + static_cast<size_t>(w) * 4, out.rgba.begin() + static_cast<long>(static_cast<size_t>(y) * static_cast<size_t>(w) * 4));
    }
    SDL_UnlockSurface(surface);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
    return true;
}

bool saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error) {
    Image img;
    if (!renderFrame(engine, img, error)) return false;
    return writePng(file, img, error);
}

bool windowAvailable() {
    // Only a desktop display counts: without one SDL may still start a driver (offscreen, a console framebuffer)
    // that opens nothing anyone can see, and the game would spin there with no output.
    auto given = [](const char* name) {
        // A variable that is set but empty counts as not given.
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!given("DISPLAY") && !given("WAYLAND_DISPLAY")) return false;
    auto desktopDriver = [](const char* name) {
        return name && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
    };
    // A driver asked for by name is known without starting it.
    if (given("SDL_VIDEODRIVER") && !desktopDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    // Video is started only if it was not running, and stopped again only in that case, so the
    // probe leaves SDL as it found it. The driver's name is judged before the stop, while it still
    // has a current driver.
    bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool desktop = desktopDriver(driver);
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return desktop;
}

void installHeadless(Engine& engine, const WindowOptions& options) {
    std::string error;
    // A font failure is logged, not fatal: the command is still registered, and renderFrame
    // refuses with its own message while no font is ready.
    if (!openFonts(options, error)) Log::error(error);
    engine.commands().add("screenshot", "screenshot FILE.png   render the current frame to a PNG",
                          [](CommandContext& c, std::string& err) {
                              if (c.args.size() != 1) {
                                  err = "usage: screenshot FILE.png";
                                  return false;
                              }
                              return saveScreenshot(c.engine, c.args[0], err);
                          });
}

// Returns 1 when SDL, the fonts or the window cannot be opened, after closing whatever had been
// opened, and 0 once the loop has ended.
int runWindow(Engine& engine, const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // These two hints decide how fingers are handled below. Touch also arrives as mouse events, so
    // the first finger works the pointer through the mouse cases; mouse events do not come back as
    // touches, so a click is not seen twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "mergedrop: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    if (!openFonts(o, error)) {
        std::fprintf(stderr, "mergedrop: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }
    auto gameWindow = std::make_unique<GameWindow>();
    if (!gameWindow->open(o, error)) {
        std::fprintf(stderr, "mergedrop: %s\n", error.c_str());
        gameWindow.reset();
        Fonts::instance().close();
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = gameWindow->handle();
    SDL_Renderer* renderer = gameWindow->renderer();
    SDL_RendererInfo info{};
    if (renderer) SDL_GetRendererInfo(renderer, &info);
    Log::info(std::string("window: ") + (!renderer ? "software (changed tiles only)" : info.name ? info.name : "?") +
              " renderer");
    // This is the logical size, whatever the window measures; viewport() maps between the two. It
    // is set before onOpen so that a scene built there sees the final screen size.
    engine.setScreenSize(o.width, o.height);
    if (o.onOpen) o.onOpen(engine);

    int status = 0;
    {
        // The painter lives in this inner block so that it is destroyed before the fonts, the
        // window and SDL are closed below.
        std::unique_ptr<Painter> painterOwner =
            renderer ? std::make_unique<Painter>(renderer) : std::make_unique<Painter>(gameWindow->surface());
        Painter& painter = *painterOwner;
        bool wholeFrame = true;  // the window's pixels were lost or remade: paint and show all of them
        SDL_Surface* shadow = nullptr;  // 32-bit pixels for a window whose own are not
        DrawList list;
        bool paused = false;
        long frames = 0;
        std::map<SDL_FingerID, int> fingers;  // extra fingers by id; the first one drives the mouse pointer
        SDL_FingerID primaryFinger = 0;
        bool primaryDown = false;
        int nextFinger = 1;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        double statsCpu = 0;
        Uint64 statsWall = last;

        // Worked out afresh on each call, because the output can change size between events. With
        // a renderer the output is asked for in pixels, which on a dense display can differ from
        // the window's own size.
        auto viewport = [&] {
            int ow = 0, oh = 0;
            if (renderer) {
                SDL_GetRendererOutputSize(renderer, &ow, &oh);
            } else if (SDL_Surface* surface = gameWindow->surface()) {
                ow = surface->w;
                oh = surface->h;
            }
            return Viewport::fit(o.width, o.height, ow, oh);
        };
        // Window coordinates to the game's screen pixels.
        auto toScreen = [&](float wx, float wy) {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window, &ww, &wh);
            Viewport vp = viewport();
            // First window units to output pixels, then the viewport is undone. A window 540 wide
            // with an output of 1080 has sx = 2, so x = 100 becomes output pixel 200 before
            // toLogical.
            float sx = static_cast<float>(vp.outputW) / static_cast<float>(std::max(ww, 1));
            float sy = static_cast<float>(vp.outputH) / static_cast<float>(std::max(wh, 1));
            return vp.toLogical({wx * sx, wy * sy});
        };

        bool running = true;
        while (running) {
            SDL_Event e;
            // The queue is drained before the frame, so the game sees all waiting input at once.
            // After SDL_QUIT the remaining events are still handled, but no further frame runs.
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: running = false; break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                            wholeFrame = true;
                        // `paused` makes the engine hear of each change once, even if focus events
                        // repeat.
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused) {
                            paused = true;
                            engine.applicationPause(true);
                        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused) {
                            paused = false;
                            engine.applicationPause(false);
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            Pointer::feedDown(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            Pointer::feedUp(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                        break;
                    case SDL_MOUSEWHEEL:
                        if (auto* ui = engine.module<UiModule>()) {
                            int mx = 0, my = 0;
                            // The position is read from the mouse state, not the wheel event. A
                            // flipped direction is negated so that the sign means the same under
                            // either scrolling setting.
                            SDL_GetMouseState(&mx, &my);
                            float notches = e.wheel.preciseY;
                            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                            ui->wheel(toScreen(static_cast<float>(mx), static_cast<float>(my)), notches);
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        Pointer::feedMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                        break;
                    case SDL_FINGERDOWN:
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP: {
                        int ww = 1, wh = 1;
                        SDL_GetWindowSize(window, &ww, &wh);
                        // SDL gives finger positions as fractions of the window: 0.5 across a
                        // window 540 wide is 270, which toScreen then converts like a mouse
                        // position.
                        Vec2 p = toScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                        SDL_FingerID id = e.tfinger.fingerId;
                        // The primary finger is swallowed here since its mouse events already feed
                        // the pointer; passing it on as a touch would count it twice. When it
                        // lifts, the next finger to go down becomes primary, while those already
                        // down stay extra.
                        if (e.type == SDL_FINGERDOWN && !primaryDown) {
                            primaryDown = true;
                            primaryFinger = id;
                            break;
                        }
                        if (primaryDown && id == primaryFinger) {
                            if (e.type == SDL_FINGERUP) primaryDown = false;
                            break;
                        }
                        if (e.type == SDL_FINGERDOWN) {
                            // Each extra finger gets a fresh small number, so a lifted finger's
                            // number is not handed to a later one in this run.
                            fingers[id] = nextFinger++;
                            Pointer::feedTouch(fingers[id], Touch::Phase::Began, p);
                        } else if (auto it = fingers.find(id); it != fingers.end()) {
                            // Motion or release of an unknown finger falls through unheeded. The
                            // entry is erased only after its number has been sent with Ended.
                            Pointer::feedTouch(it->second, e.type == SDL_FINGERUP ? Touch::Phase::Ended : Touch::Phase::Moved, p);
                            if (e.type == SDL_FINGERUP) fingers.erase(it);
                        }
                        break;
                    }
                    case SDL_KEYDOWN:
                        if (!e.key.repeat) {
                            // Escape (a phone's back key) leaves the leaderboard screen first, then full screen.
                            auto* board = engine.module<LeaderboardModule>();
                            bool back = e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
                            // The order of the tests matters: board->back() runs only for a back
                            // key, and only when it returns true is the key kept from the window.
                            if (!(back && board && board->back())) gameWindow->key(e.key.keysym.sym);
                        }
                        if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                            std::filesystem::path file = o.dataDir / ("screenshot-" + timestamp() + ".png");
                            std::string err;
                            // The shot is rendered anew at the engine's screen size, so it has
                            // neither the window's scaling nor its letterbox bars.
                            if (saveScreenshot(engine, file, err)) Log::info("screenshot saved: " + file.string());
                            else Log::error(err);
                        }
                        break;
                    default: break;
                }
            }
            if (!running) break;

            Uint64 now = SDL_GetPerformanceCounter();
            // Spans a whole turn of the loop, the delay at its end included, so game time keeps up
            // with real time.
            double dt = static_cast<double>(now - last) / freq;
            last = now;
            engine.frame(dt);
            if (engine.quitRequested()) break;

            buildList(engine, list);
            if (renderer) {
                painter.paint(list, viewport());
                SDL_RenderPresent(renderer);
            } else if (SDL_Surface* surface = gameWindow->surface()) {
                // The painter works in 32-bit pixels: a display of another depth gets them copied over.
                SDL_Surface* target = surface;
                if (surface->format->BytesPerPixel != 4) {
                    // A fresh shadow holds no picture, so the changed tiles alone would leave the
                    // rest of the window wrong; hence the whole frame.
                    if (!shadow || shadow->w != surface->w || shadow->h != surface->h) {
                        if (shadow) SDL_FreeSurface(shadow);
                        shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
                        wholeFrame = true;
                    }
                    target = shadow;
                }
                // Null when the shadow could not be made. The frame is then not shown and
                // wholeFrame stays set, so the next one that works paints everything.
                if (target) {
                    painter.setTarget(target);
                    painter.paint(list, viewport(), wholeFrame);
                    // PixelRect ends are exclusive and SDL wants sizes: {10, 20, 42, 52} becomes
                    // {10, 20, 32, 32}.
                    std::vector<SDL_Rect> rects;
                    if (wholeFrame) rects.push_back({0, 0, surface->w, surface->h});
                    else
                        for (const PixelRect& r : painter.changed()) rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
                    if (target != surface)
                        for (SDL_Rect r : rects) {
                            // SDL_BlitSurface writes the clipped result into its destination
                            // rectangle. `to` and the by-value `r` keep `rects` intact for the
                            // update below.
                            SDL_Rect to = r;
                            SDL_BlitSurface(shadow, &r, surface, &to);
                        }
                    if (wholeFrame) SDL_UpdateWindowSurface(window);
                    else if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
                    wholeFrame = false;
                }
            }

            ++frames;
            // The baseline is read before this frame's own delay, which is why the sleep totals
            // below count from this same frame.
            if (o.stats && frames == o.stats->skip) {
                statsCpu = processCpuSeconds();
                statsWall = SDL_GetPerformanceCounter();
            }
            if (o.frames >= 0 && frames >= o.frames) break;
            // At most 60 frames a second, also where vsync is claimed but does not wait (virtual displays).
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // SDL_Delay takes whole milliseconds, so less than one left over is not worth a call.
            // With 5 ms spent, 11.67 ms remain and it waits 11.
            if (spent < 1.0 / 60.0 - 0.001) {
                Uint64 before = SDL_GetPerformanceCounter();
                SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
                if (o.stats && frames >= o.stats->skip) {
                    o.stats->sleptSeconds += static_cast<double>(SDL_GetPerformanceCounter() - before) / freq;
                    ++o.stats->framesThatSlept;
                }
            }
        }
        // With no frames beyond the skipped ones there is nothing measured, and these three fields
        // keep the values they had.
        if (o.stats && frames > o.stats->skip) {
            o.stats->frames = frames - o.stats->skip;
            o.stats->cpuSeconds = processCpuSeconds() - statsCpu;
            o.stats->wallSeconds = static_cast<double>(SDL_GetPerformanceCounter() - statsWall) / freq;
        }
        if (shadow) SDL_FreeSurface(shadow);
        engine.shutdown();  // flushes the store
    }
    // The painter is gone by now. SDL_Quit comes last because the window has to be closed while
    // SDL still runs.
    Fonts::instance().close();
    gameWindow.reset();
    SDL_Quit();
    return status;
}

}  // namespace engine::sdl
