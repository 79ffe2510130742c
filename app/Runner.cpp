/*
 * Executes a text script against the engine, one command per line, advancing time in fixed steps.
 * Most commands act at once, but set on a component and call are queued for the input step of the
 * next frame, so they take effect only when a later command runs frames. If a queued action fails,
 * its line number and message are kept and runFrames reports them after that frame. The first
 * failing line ends the script.
 */
#include "app/Runner.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/input/Pointer.h"

namespace app {

// An InputModule already in the engine is kept and one is added only when none is there.
// atInputStep uses the module without testing for null, so this has to happen first.
Runner::Runner(engine::Engine& e, double frameTime) : engine_(e), inspector_(e), frameTime_(frameTime) {
    // The runner's set and call run at the input step, so there must be one even in a bare engine.
    if (!e.module<engine::InputModule>())
        e.addModule(std::make_unique<engine::InputModule>(
            engine::Vec2{e.screenWidth() * 0.5f, e.screenHeight() * 0.5f}));
}

void Runner::frame() { engine_.frame(frameTime_); }

// waiting_ mirrors the queued actions, one entry each in the same order. run uses what is left in
// it to warn about actions that never ran.
void Runner::atInputStep(int lineNumber, std::string what, std::function<bool(std::string&)> action) {
    waiting_.emplace_back(lineNumber, std::move(what));
    // The engine's queue may outlive this runner. The weak pointer lets a late action notice that
    // and return before it touches any member.
    std::weak_ptr<int> alive = alive_;
    engine_.module<engine::InputModule>()->queueAction([this, alive, lineNumber, action = std::move(action)] {
        if (alive.expired()) return;
        waiting_.pop_front();  // actions run in the order they were queued
        std::string error;
        // The action runs in any case; only the first failure is recorded, so later ones in the
        // same frame do not hide it. Zero means no failure, as script lines count from 1.
        if (!action(error) && failedLine_ == 0) {
            failedLine_ = lineNumber;
            failure_ = error;
        }
    });
}

// Two modes: n >= 0 runs that many frames, a negative n runs until `seconds` of unscaled time have
// passed. A quit request ends either early and counts as success.
bool Runner::runFrames(long n, double seconds, std::string& error) {
    // Repeated sums of a step like 1/60 can land a hair below the target; without the small
    // allowance an extra frame would run. With 0 seconds the target is already behind the clock
    // and no frame runs.
    double target = engine_.clock().unscaledTime + seconds - 1e-9;
    for (long i = 0; (n >= 0 ? i < n : engine_.clock().unscaledTime < target) && !engine_.quitRequested(); ++i) {
        frame();
        // Queued actions run inside the frame, so this is the first point where their failure can
        // be seen.
        if (failedLine_ != 0) {
            error = failure_;
            return false;
        }
    }
    return true;
}

std::string Runner::stripComment(const std::string& line) {
    // '#' opens a comment where it starts a word and is followed by a space or the end ("#ff8800" is a value).
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]));
        bool alone = i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]));
        // In the first column any '#' opens a comment, so "#note" is dropped whole. "set A.c
        // #ff8800" keeps its value, and in "Name#2" the '#' is inside a word and stays.
        if (wordStart && (alone || i == 0)) return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> Runner::split(const std::string& text) {
    // Words, where a double-quoted word may hold spaces (it stays quoted, so it reads as a JSON string) and
    // brackets keep a JSON array or object together.
    std::vector<std::string> out;
    // Example: call A.B "x y" [1, 2] gives four words: call, A.B, "x y" with its quotes, and [1,
    // 2].
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            cur += c;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // word.
            if (c == '\\' && i + 1 < text.size()) cur += text[++i];
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') { quoted = true; cur += c; continue; }
        if (c == '[' || c == '{') ++depth;
        // A stray closing bracket must not push the depth below zero, or spaces after it would no
        // longer split words.
        if ((c == ']' || c == '}') && depth > 0) --depth;
        if (std::isspace(static_cast<unsigned char>(c)) && depth == 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // An unclosed quote or bracket is no error here: the rest of the line becomes one word.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

namespace {
bool parseCoordinate(const std::string& s, float& out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Finite as a float too: 1e300 would become infinity on the way to the pointer.
    if (!end || *end || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}
}  // namespace

// Runs one line and returns false with `error` set when it fails. A blank or comment-only line
// succeeds. For a queued set or call, true means only that the line was well formed.
bool Runner::execute(const std::string& rawLine, int lineNumber, std::ostream& out, std::string& error) {
    std::string line = stripComment(rawLine);
    auto words = split(line);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    // Accepts exactly one argument that is wholly a finite number of at least 0.
    auto number = [&](double& v) {
        if (args.size() != 1) return false;
        char* end = nullptr;
        v = std::strtod(args[0].c_str(), &end);
        return end && !*end && std::isfinite(v) && v >= 0;
    };

    if (cmd == "frames") {
        double n;
        // "2.5" is refused, while "1e3" passes as 1000. The upper limit also keeps the cast to
        // long in range.
        if (!number(n) || n != std::floor(n) || n > 1e7) {
            error = "frames takes a whole number of frames";
            return false;
        }
        return runFrames(static_cast<long>(n), 0, error);
    }
    if (cmd == "seconds") {
        double s;
        if (!number(s) || s > 1e5) {
            error = "seconds takes a number of seconds";
            return false;
        }
        return runFrames(-1, s, error);
    }
    if (cmd == "set") {
        if (args.size() < 2) {
            error = "set takes SELECTOR VALUE";
            return false;
        }
        // The value is cut from the line rather than joined from the words, so spaces inside it
        // stay as typed. The trimming also removes the '\r' left by Windows line ends.
        size_t at = line.find(args[0]) + args[0].size();
        std::string value = line.substr(at);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        // The store is the saved data, not the frame's objects: it is written at once, so a following load
        // reads it.
        if (args[0].rfind("store.", 0) == 0) return inspector_.set(args[0], value, error);
        // Checked now so that a bad selector fails on its own line and not some frames later.
        if (!Inspector::nestingWithin(value, error) || !inspector_.check(args[0], false, error)) return false;
        // Selector and value are captured by copy, since the words of this line are gone by the
        // time the action runs.
        atInputStep(lineNumber, cmd, [this, selector = args[0], value](std::string& e) {
            return inspector_.set(selector, value, e);
        });
        return true;
    }
    if (cmd == "call") {
        if (args.empty()) {
            error = "call takes SELECTOR.Method [ARGS]";
            return false;
        }
        for (size_t i = 1; i < args.size(); ++i)
            if (!Inspector::nestingWithin(args[i], error)) return false;
        if (!inspector_.check(args[0], true, error)) return false;
        atInputStep(lineNumber, cmd, [this, target = args[0], rest = std::vector<std::string>(args.begin() + 1, args.end())](
                                         std::string& e) { return inspector_.call(target, rest, e); });
        return true;
    }
    if (cmd == "load") {
        if (args.size() != 1) {
            error = "load takes a scene name or build index";
            return false;
        }
        bool digits = args[0].find_first_not_of("0123456789") == std::string::npos;
        auto& scenes = engine_.scenes();
        if (digits) {
            long idx = std::strtol(args[0].c_str(), nullptr, 10);
            // strtol gives the largest long for a number that is too big, so such an index fails
            // this test, and the cast to int happens only after it.
            if (idx < 0 || idx >= static_cast<long>(scenes.buildList().size())) {
                error = "no scene at build index " + args[0];
                return false;
            }
            scenes.requestLoad(static_cast<int>(idx));
        } else {
            if (scenes.indexOf(args[0]) < 0) {
                error = "no scene named '" + args[0] + "' in the build list";
                return false;
            }
            scenes.requestLoad(args[0]);
        }
        return true;
    }
    // Reads the state as it is now: after a component's set, a dump shows the new value only once
    // a frame has run. Output is written after all selectors were read, so a failing one prints
    // nothing. The log is included only when named.
    if (cmd == "dump") {
        std::vector<std::string> selectors = args;
        if (selectors.empty()) selectors = {"scene", "time", "store", "objects"};
        engine::Json result = engine::Json::object();
        for (auto& s : selectors) {
            engine::Json v;
            if (!inspector_.get(s, v, error)) {
                error = "dump " + s + ": " + error;
                return false;
            }
            result[s] = std::move(v);
        }
        out << result.dump() << std::endl;  // flushed at once: another program may be reading line by line
        return true;
    }
    if (cmd == "touch") {
        // Fingers beside the primary pointer: ids from 1, taken in at the next input step.
        char* end = nullptr;
        // With a wrong argument count `end` stays null, so idOk is false and the usage error
        // follows without any argument being read.
        long id = args.size() == 4 ? std::strtol(args[0].c_str(), &end, 10) : 0;
        bool idOk = end && !*end && id >= 1 && id <= 64;
        float x = 0, y = 0;
        bool xyOk = args.size() == 4 && parseCoordinate(args[2], x) && parseCoordinate(args[3], y);
        const std::string phase = args.size() == 4 ? args[1] : "";
        // Any other word falls through to Ended here, but the test below refuses it before the
        // phase is used.
        engine::Touch::Phase p = phase == "down" ? engine::Touch::Phase::Began
                                 : phase == "move" ? engine::Touch::Phase::Moved
                                                   : engine::Touch::Phase::Ended;
        if (!idOk || !xyOk || (phase != "down" && phase != "move" && phase != "up")) {
            error = "usage: touch ID down|move|up X Y (ID from 1; the primary pointer is 'pointer')";
            return false;
        }
        engine::Pointer::feedTouch(static_cast<int>(id), p, {x, y});
        return true;
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    // Looked up after the commands above, so a registered command cannot replace one of them. It
    // also receives the raw rest of the line, with its spacing intact.
    if (auto* c = engine_.commands().find(cmd)) {
        engine::CommandContext ctx{engine_, out, args, line.substr(std::min(line.size(), line.find(cmd) + cmd.size()))};
        return c->fn(ctx, error);
    }
    // These names get here only when no command is registered for them, which keeps a known but
    // absent command apart from a misspelt one.
    static const char* later[] = {"pointer", "click", "press", "release", "ads", "screenshot"};
    for (const char* l : later)
        if (cmd == l) {
            error = "'" + cmd + "' is not available yet in this build";
            return false;
        }
    error = "unknown command '" + cmd + "'";
    return false;
}

int Runner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int n = 0;
    while (!quit_ && std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the line in the script.
        ++n;
        std::string error;
        bool ok = false;
        try {
            ok = execute(line, n, out, error);
        } catch (const std::exception& e) {  // whatever a line asks, a bad one stops the script with its number
            error = e.what();
        }
        if (!ok) {
            err << "script line " << (failedLine_ ? failedLine_ : n) << ": " << error << std::endl;
            return 2;
        }
        if (engine_.quitRequested()) break;
    }
    // Names only the oldest action still waiting. It is a warning, so the status stays 0.
    if (!waiting_.empty())
        err << "script line " << waiting_.front().first << ": warning: '" << waiting_.front().second
            << "' never ran: set and call run at the next frame's input step, and no frame followed" << std::endl;
    return 0;
}

}  // namespace app
