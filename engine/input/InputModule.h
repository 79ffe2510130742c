#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"

namespace engine {

// Holds the pointer state of one engine. Events queue between frames and are taken in at the input step.
class InputModule : public Module {
public:
    struct Event {
        // Action: something a script asked to run at the input step, in its place among the pointer events.
        enum class Kind : uint8_t { Down, Move, Up, Touch, Action };
        Kind kind;
        Vec2 position;
        int id = 0;
        Touch::Phase phase = Touch::Phase::Began;
        std::function<void()> action;
    };
    using Sink = std::function<void(const Event&)>;

    explicit InputModule(Vec2 startPosition) : position_(startPosition), pressPosition_(startPosition) {}

    void queue(Event e) { pending_.push_back(std::move(e)); }
    // Runs `action` at the next input step, after the pointer events queued before it and before those after.
    void queueAction(std::function<void()> action) { queue({Event::Kind::Action, {}, 0, {}, std::move(action)}); }
    void input() override;

    // While something takes every input (a full-screen video), the game sees no press, hold or release; the
    // pointer events go to `sink` instead (the video's own controls), queued actions still run.
    void setCaptured(bool captured, Sink sink = {});
    bool captured() const { return captured_; }

    bool down() const { return down_; }
    bool held() const { return held_; }
    bool up() const { return up_; }
    Vec2 position() const { return position_; }
    Vec2 pressPosition() const { return pressPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    void take(const Event& e);

    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    bool down_ = false, held_ = false, up_ = false;
    bool captured_ = false;
    Sink sink_;
    Vec2 position_, pressPosition_;
};

}  // namespace engine
