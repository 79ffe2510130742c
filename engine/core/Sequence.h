#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Component;
class SequenceScheduler;

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

// The scheduler's record of one running sequence.
struct SequenceState {
    uint64_t id = 0;
    std::coroutine_handle<> handle;
    Ref<Component> owner;
    WaitKind wait = WaitKind::None;
    double due = 0;
    uint64_t frame = 0;  // frame in which the wait began
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// A timed sequence: a coroutine started by a component. Its first step runs inside the call that starts it.
//   co_await seconds(s);     scaled time; 0 resumes on a later frame, never inline
//   co_await realSeconds(s); unscaled time
//   co_await nextFrame();    resumes next frame, also at time scale 0
//   co_await endOfFrame();   resumes at the end of this frame, also at time scale 0
class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state = std::make_shared<SequenceState>();
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

// A handle to a started sequence; empty once it has ended or been stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->finished && !state_->stopped; }
    explicit operator bool() const { return running(); }
    void reset() { state_.reset(); }
    const std::shared_ptr<SequenceState>& state() const { return state_; }

private:
    std::shared_ptr<SequenceState> state_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitAwaiter seconds(float s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace engine
