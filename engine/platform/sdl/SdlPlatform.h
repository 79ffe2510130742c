#pragma once
#include <filesystem>

namespace engine {
class Engine;
}

namespace engine::sdl {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    long frames = -1;  // quit after this many frames; -1 runs until the window closes
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path dataDir;
};

// False until the game has a window; the app then falls back to the headless runner.
bool windowAvailable();
// Opens the window and runs the frame loop until it closes (the store is flushed on the way out).
int runWindow(Engine& engine, const WindowOptions& options);
// What the headless runner gets from the platform layer: the screenshot command, the silent audio backend ...
void installHeadless(Engine& engine, const WindowOptions& options);

}  // namespace engine::sdl
