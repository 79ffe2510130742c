#pragma once
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Inspector.h"

namespace engine {
class Engine;
}

namespace app {

// The headless runner: reads commands one a line and drives the frame loop with a fixed frame time.
class Runner {
public:
    Runner(engine::Engine& e, double frameTime);

    // Runs every line; returns 0, or 2 after the first bad line (named with its number on `err`).
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    bool execute(const std::string& line, int lineNumber, std::ostream& out, std::string& error);
    void frame();
    bool quit() const { return quit_; }

    static std::vector<std::string> split(const std::string& text);
    static std::string stripComment(const std::string& line);

private:
    // `set` of a field and `call` wait for the next frame's input step, in their place among the pointer events;
    // a failure there is reported against the line that asked for it.
    void atInputStep(int lineNumber, std::string what, std::function<bool(std::string&)> action);
    bool runFrames(long n, double seconds, std::string& error);

    engine::Engine& engine_;
    Inspector inspector_;
    double frameTime_;
    bool quit_ = false;
    std::deque<std::pair<int, std::string>> waiting_;  // queued set/call lines not yet run, oldest first
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a runner gone before its frame runs nothing
    int failedLine_ = 0;                                // a queued line that failed at its input step
    std::string failure_;
};

}  // namespace app
