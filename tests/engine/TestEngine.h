#pragma once
// A fresh engine per test: a temporary data folder, the repo's assets (or a fixture folder), every component
// class registered and the engine modules installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace testing_support {

std::filesystem::path makeTempDir(const std::string& tag);
std::filesystem::path repoAssets();
std::filesystem::path testDir();

struct TestEngineOptions {
    std::filesystem::path assets;  // default: the repo's assets
    bool modules = true;           // install the engine modules (physics, animation, ...)
    int width = 540, height = 960;
    uint64_t seed = 1;
};

class TestEngine {
public:
    explicit TestEngine(TestEngineOptions o = {});
    ~TestEngine();
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::Engine& get() { return *engine_; }
    const std::filesystem::path& dataDir() const { return data_; }

    // Builds objects from inline JSON (an array of objects, or one object) into the current scene and runs their
    // creation and start pass, as a scene load would. Fails the test on a load error.
    std::vector<engine::SceneObject*> build(const std::string& json);
    void frames(int n, double dt = 1.0 / 60.0);
    void seconds(double s, double dt = 1.0 / 60.0);

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> engine_;
};

// Runs the real binary headless with `args` and `script` on its standard input (a scenario).
struct RunResult {
    int status = -1;
    std::string out;                   // standard output
    std::string err;                   // standard error
    std::vector<engine::Json> dumps;   // every JSON line of the output, in order
};
RunResult runRunner(const std::string& args, const std::string& script);

// The real binary headless, driven line by line: send commands, read each dump as it comes, then quit it or kill
// it outright (as a crash or the system would, with no chance to save).
class LiveRunner {
public:
    // `args` are the runner's options (split at spaces); `dataDir` its data folder; its stderr goes to `errFile`.
    LiveRunner(const std::string& args, const std::string& dataDir, const std::string& errFile);
    ~LiveRunner() { finish(); }
    LiveRunner(const LiveRunner&) = delete;
    bool ok() const { return pid_ > 0 && to_ && from_; }
    void send(const std::string& lines);
    // Sends `request` (a dump command) and returns the next JSON line of output; empty at the end of output.
    engine::Json dump(const std::string& request);
    // Resident memory in KiB, read while the runner waits for its next line.
    long rssKiB() const;
    // Ends the runner with "quit"; its exit status (a sanitizer's leak report makes it non-zero).
    int finish();
    // SIGKILL: nothing runs after it, no flush at exit.
    void kill();

private:
    void closePipes();
    int pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int exitStatus_ = -1;
};

// Options for an engine whose screen is w x h pixels.
TestEngineOptions sized(int w, int h);

// Width and height from a PNG file's header; zero when the file is not a PNG.
std::pair<int, int> pngSize(const std::filesystem::path& file);

// A stand-in program (for page openers) that writes down how many arguments it got and its first one.
struct RecordingProgram {
    std::filesystem::path program, record;
    // Waits up to 2 s for the program to have run: {argument count, first argument}; empty when it never ran.
    std::pair<std::string, std::string> wait() const;
};
RecordingProgram makeRecordingProgram(const std::filesystem::path& dir);

// Writes a file (creating folders), for fixture assets made inside a test.
void writeFile(const std::filesystem::path& p, const std::string& text);

}  // namespace testing_support
