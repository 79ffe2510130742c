#include "engine/platform/sdl/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine::sdl {

GameWindow::~GameWindow() {
    if (!window_) return;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::minimumSizeFor(int logicalW, int logicalH, int& w, int& h) {
    const int tall = 480;
    logicalW = std::max(logicalW, 1);
    logicalH = std::max(logicalH, 1);
    h = std::min(logicalH, tall);
    w = std::max(1, static_cast<int>(static_cast<long long>(logicalW) * h / logicalH));
}

bool GameWindow::open(const WindowOptions& o, std::string& error) {
    if (window_) return true;
    // Counted by SDL: the window holds the video subsystem for as long as it lives.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GL that rasterises on the processor repaints the whole screen every frame on all cores; painting only
    // what changed, straight into the window, costs a fraction of that. So does a display without any GL.
    if (renderer_ && glIsSoftware()) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            error = std::string("no renderer: ") + SDL_GetError();
            return false;
        }
    }
    // After the renderer: making an accelerated one may remake the desktop window, and with it its size hints.
    int mw = 0, mh = 0;
    minimumSizeFor(o.width, o.height, mw, mh);
    SDL_SetWindowMinimumSize(window_, mw, mh);
    return true;
}

bool GameWindow::glIsSoftware() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Surface* GameWindow::surface() const { return window_ && !renderer_ ? SDL_GetWindowSurface(window_) : nullptr; }

bool GameWindow::key(int keyCode) {
    if (!window_) return false;
    if (keyCode == SDLK_F11) {
        setFullscreen(!fullscreen());
        return true;
    }
    if (keyCode == SDLK_ESCAPE && fullscreen()) {
        setFullscreen(false);
        return true;
    }
    return false;
}

bool GameWindow::keyNamed(const char* name) { return key(SDL_GetKeyFromName(name)); }

bool GameWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameWindow::setFullscreen(bool on) {
    if (!window_ || fullscreen() == on) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(std::string("window: cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
}

void GameWindow::size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void GameWindow::resize(int w, int h) {
    if (window_) SDL_SetWindowSize(window_, w, h);
}

void GameWindow::minimumSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowMinimumSize(window_, &w, &h);
}

}  // namespace engine::sdl
