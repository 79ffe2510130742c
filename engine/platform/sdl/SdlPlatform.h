#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdl {

struct Image;

// What a window run measured, after its first `skip` frames: for benchmarks.
struct WindowStats {
    long skip = 30;
    long frames = 0;
    double cpuSeconds = 0;   // the whole process, every thread
    double wallSeconds = 0;
    double sleptSeconds = 0;  // in the frame cap
    long framesThatSlept = 0;
};

struct WindowOptions {
    int width = 540;   // the logical screen (what the game lays out for); the window scales it, letterboxed
    int height = 960;
    bool fullscreen = false;
    long frames = -1;  // quit after this many frames; -1 runs until the window closes
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::filesystem::path dataDir;  // F12 screenshots go here
    std::string title = "mergedrop";
    WindowStats* stats = nullptr;  // filled when given
    // Runs before the first frame, once the window is open (benchmarks build their scene here).
    std::function<void(Engine&)> onOpen;
};

// True when a display can be opened; otherwise the app falls back to the headless runner.
bool windowAvailable();
// Opens the window and runs the frame loop until it closes (the store is flushed on the way out).
int runWindow(Engine& engine, const WindowOptions& options);
// What the headless runner gets from the platform layer: fonts for measuring and the `screenshot` command.
void installHeadless(Engine& engine, const WindowOptions& options);

// Opens the fonts named by the options (once per process); false with a clear error when a file is missing.
bool openFonts(const WindowOptions& options, std::string& error);
// Renders the current frame with the software renderer into `out` (no display needed).
bool renderFrame(Engine& engine, Image& out, std::string& error);
// renderFrame, written as a PNG.
bool saveScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace engine::sdl
