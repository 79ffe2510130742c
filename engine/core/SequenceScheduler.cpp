/*
 * Starts coroutines for components and resumes them when their waits end. An awaiter calls
 * suspend() to record the kind of wait and its due time in the shared state; runDue() and
 * runEndOfFrame() later pick the states that are ready and pass them to resume(). From start() on,
 * the scheduler owns the coroutine frame, and resume() or stop() destroys it. Finished states stay
 * in states_ until reap() or clear().
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Returning normally takes the coroutine to its final suspend point, which sets finished, so
// resume() then destroys the frame.
void Sequence::promise_type::unhandled_exception() {
    Log::error("a timed sequence threw; it ends here");
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    Engine::current().sequences().suspend(*h.promise().state, kind, seconds);
}

void SequenceScheduler::suspend(SequenceState& s, WaitKind kind, double secs) {
    const Clock& clock = Engine::current().clock();
    s.wait = kind;
    s.frame = clock.frame;
    // now() is the step's time inside a physics step, so the wait counts from there: 0.5 seconds
    // begun at 2.0 is due at 2.5.
    if (kind == WaitKind::Seconds) s.due = clock.now() + secs;
    else if (kind == WaitKind::RealSeconds) s.due = clock.unscaledTime + secs;
}

SequenceHandle SequenceScheduler::start(Component* owner, Sequence&& seq) {
    if (!seq.valid()) return {};
    auto h = seq.release();
    auto state = h.promise().state;
    state->id = ++nextId_;
    state->handle = h;
    state->owner = Ref<Component>(owner);
    // Listed before the first step runs, so that a stopOwnedBy() made during that step can find
    // it.
    states_.push_back(state);
    resume(state);  // the first step runs inside the starting call
    return SequenceHandle(state);
}

void SequenceScheduler::resume(const std::shared_ptr<SequenceState>& s) {
    if (s->finished || s->stopped || !s->handle) return;
    // While this is set, stop() only marks the state, because a frame must not be destroyed while
    // its own code is executing. The destruction then happens below, once control is back.
    s->running = true;
    s->wait = WaitKind::None;
    s->handle.resume();
    s->running = false;
    if (s->finished || s->stopped) {
        s->finished = true;
        auto h = s->handle;
        // Cleared before destroy(), so destructors in the frame that reach the scheduler again
        // find no handle to destroy twice.
        s->handle = {};
        if (h) h.destroy();
    }
}

void SequenceScheduler::stop(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->finished) return;
    s->stopped = true;
    if (!s->running && s->handle) {
        auto h = s->handle;
        s->handle = {};
        s->finished = true;
        h.destroy();
    }
}

void SequenceScheduler::stopOwnedBy(const Component* owner) {
    for (size_t i = 0; i < states_.size(); ++i) {
        // The index and the copied pointer stay valid if destroying a frame makes states_ grow.
        auto s = states_[i];
        if (s->owner.identity() == owner) stop(s);
    }
}

void SequenceScheduler::reap() {
    std::erase_if(states_, [](const std::shared_ptr<SequenceState>& s) { return s->finished; });
}

void SequenceScheduler::runDue(const Clock& clock) {
    if (states_.empty()) return;
    // Only sequences waiting before this pass began; one that suspends again during it waits for its next turn.
    auto snapshot = states_;
    for (auto& s : snapshot) {
        if (s->finished || s->stopped) continue;
        if (!s->owner || s->owner->object().isMarkedForDestroy()) {
            // A vanished owner ends the sequence; one merely marked for destruction leaves it
            // waiting, without a resume.
            if (!s->owner) stop(s);
            continue;
        }
        bool due = false;
        switch (s->wait) {
            // The frame test makes a wait of 0 begun in frame 10 hold until frame 11, although its
            // due time has already been reached.
            case WaitKind::Seconds: due = s->frame < clock.frame && clock.time + Clock::kTolerance >= s->due; break;
            case WaitKind::RealSeconds: due = s->frame < clock.frame && clock.unscaledTime + Clock::kTolerance >= s->due; break;
            case WaitKind::NextFrame: due = s->frame < clock.frame; break;
            default: break;
        }
        if (due) resume(s);
    }
    reap();
}

void SequenceScheduler::runEndOfFrame(const Clock& clock) {
    (void)clock;
    if (states_.empty()) return;
    // End-of-frame waits started while these run resume at the end of the next frame.
    auto snapshot = states_;
    for (auto& s : snapshot) {
        if (s->finished || s->stopped || s->wait != WaitKind::EndOfFrame) continue;
        if (!s->owner) { stop(s); continue; }
        resume(s);
    }
    reap();
}

void SequenceScheduler::clear() {
    // Erasing the entries alone would leave the frames alive, since a state holds only a plain
    // handle to its frame.
    for (auto& s : states_) stop(s);
    states_.clear();
}

}  // namespace engine
