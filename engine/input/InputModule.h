#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"

namespace engine {

// Holds the pointer state of one engine. Events queue between frames and are taken in at the input step.
class InputModule : public Module {
public:
    struct Event {
        enum class Kind : uint8_t { Down, Move, Up, Touch };
        Kind kind;
        Vec2 position;
        int id = 0;
        Touch::Phase phase = Touch::Phase::Began;
    };

    explicit InputModule(Vec2 startPosition) : position_(startPosition), pressPosition_(startPosition) {}

    void queue(const Event& e) {
        if (!captured_) pending_.push_back(e);
    }
    void input() override;

    // While something takes every input (a full-screen video), the game sees no press, hold or release.
    void setCaptured(bool captured);
    bool captured() const { return captured_; }

    bool down() const { return down_; }
    bool held() const { return held_; }
    bool up() const { return up_; }
    Vec2 position() const { return position_; }
    Vec2 pressPosition() const { return pressPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }

private:
    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    bool down_ = false, held_ = false, up_ = false;
    bool captured_ = false;
    Vec2 position_, pressPosition_;
};

}  // namespace engine
