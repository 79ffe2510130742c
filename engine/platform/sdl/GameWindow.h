#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

struct WindowOptions;

// The game's desktop window: resizable down to a playable size, F11 for full screen and Esc to leave it.
class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Starts SDL's video for as long as the window lives, and makes the window's renderer where a GPU draws;
    // otherwise the window is painted through its surface. False with SDL's reason when neither can be made.
    bool open(const WindowOptions& options, std::string& error);
    SDL_Window* handle() const { return window_; }
    // Null when the window is painted through its surface.
    SDL_Renderer* renderer() const { return renderer_; }
    // The window's pixels (remade after a resize), when it has no renderer.
    SDL_Surface* surface() const;

    // The game's shape at 480 pixels high (its own size when that is smaller): below it the board is unreadable.
    static void minimumSizeFor(int logicalW, int logicalH, int& w, int& h);

    // A key pressed in the window (an SDL key code): true when the window took it.
    bool key(int keyCode);
    // The same by SDL's key name ("F11", "Escape"), for callers without SDL's headers.
    bool keyNamed(const char* name);

    bool fullscreen() const;
    void setFullscreen(bool on);
    void size(int& w, int& h) const;
    void resize(int w, int h);
    void minimumSize(int& w, int& h) const;

private:
    bool glIsSoftware() const;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::sdl
