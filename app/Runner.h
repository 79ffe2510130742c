#pragma once
#include <iosfwd>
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
    engine::Engine& engine_;
    Inspector inspector_;
    double frameTime_;
    bool quit_ = false;
};

}  // namespace app
