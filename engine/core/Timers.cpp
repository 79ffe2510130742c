/*
 * Holds delayed calls by method name and invokes those that are due. Entries carry both a Ref,
 * which tells whether the component still exists, and a plain address, used only for matching in
 * cancel() and pending().
 */
#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Timers::add(Component* target, std::string method, double due) {
    entries_.push_back({Ref<Component>(target), target, std::move(method), due, nextSeq_++});
}

void Timers::cancel(const Component* target, std::string_view method) {
    std::erase_if(entries_, [&](const Entry& e) { return e.identity == target && e.method == method; });
}

void Timers::cancelAll(const Component* target) {
    std::erase_if(entries_, [&](const Entry& e) { return e.identity == target; });
}

bool Timers::pending(const Component* target, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // Entries of dead components linger until runDue() drops them, so they must not count as
        // pending.
        return e.identity == target && e.method == method && e.target;
    });
}

void Timers::runDue(double now) {
    if (entries_.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.target; });
    std::vector<Entry> due;
    for (auto& e : entries_)
        if (e.due <= now + Clock::kTolerance) due.push_back(e);
    if (due.empty()) return;
    // Due calls leave the list before any of them runs, so a method that schedules itself again is
    // kept for a later pass.
    std::erase_if(entries_, [&](const Entry& e) { return e.due <= now + Clock::kTolerance; });
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& e : due) {
        Component* c = e.target.get();
        // An earlier call in this pass may have destroyed or marked this component.
        if (!c || c->object().isMarkedForDestroy()) continue;
        Json result;
        std::string error;
        if (!c->classInfo().invoke(c, e.method, {}, result, error))
            Log::error("delayed call " + c->classInfo().name + "." + e.method + " failed: " + error);
    }
}

}  // namespace engine
