#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool fullscreen = false;
    std::string scene;  // name or build index; empty: build index 0
    std::filesystem::path data;
    std::filesystem::path assets;
    std::filesystem::path font;
    std::string script;  // file, or "-" for standard input
    uint64_t seed = 0;
    bool seedGiven = false;
    int width = 540;
    int height = 960;
    double frameTime = 1.0 / 60.0;
    long frames = -1;
};

bool parseArgs(int argc, char** argv, AppOptions& out, std::string& error);
std::string usage();
// Runs the game (window) or the headless runner; returns the process exit status.
int run(const AppOptions& options);

// Registers every component class once per process.
void registerAllComponents();

}  // namespace app
