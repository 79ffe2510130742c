#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Script commands of the headless runner. Engine modules add their own (pointer, click, ads, screenshot).
struct CommandContext {
    Engine& engine;
    std::ostream& out;
    std::vector<std::string> args;  // words after the command
    std::string rest;               // the line after the command, unsplit
};

class Commands {
public:
    // Returns false with `error` set when the command fails; the runner then stops with the line number.
    using Fn = std::function<bool(CommandContext&, std::string& error)>;
    void add(std::string name, std::string usage, Fn fn) { map_[std::move(name)] = {std::move(usage), std::move(fn)}; }
    struct Entry {
        std::string usage;
        Fn fn;
    };
    const Entry* find(const std::string& name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Entry>& all() const { return map_; }

private:
    std::map<std::string, Entry> map_;
};

}  // namespace engine
