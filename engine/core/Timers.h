#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

// Delayed calls of a method by name, due when scaled time reaches them; they end with their component's object.
class Timers {
public:
    void add(Component* target, std::string method, double due);
    void cancel(const Component* target, std::string_view method);
    void cancelAll(const Component* target);
    bool pending(const Component* target, std::string_view method) const;
    // Runs the calls that were due when the pass began, in due order (then in order of scheduling).
    void runDue(double now);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> target;
        const void* identity;
        std::string method;
        double due;
        uint64_t seq;
    };
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
