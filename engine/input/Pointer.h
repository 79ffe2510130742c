#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One finger or the mouse. Positions are screen pixels, origin top left.
struct Touch {
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended };
    int id = 0;
    Vec2 position;
    Phase phase = Phase::Began;
};

// The primary pointer as the game sees it during a frame. Events arrive between frames (window or runner) and are
// taken in at the input step. A release that arrives in the same frame as its press is kept for the next frame, so
// every press is seen down() in one frame and up() in a later one; a release followed by a new press in one frame
// shows both.
class Pointer {
public:
    static bool down();      // went down this frame
    static bool held();      // is down now (after this frame's events)
    static bool up();        // went up this frame
    static Vec2 position();  // last known position; the screen's centre until the first event
    static Vec2 pressPosition();  // where the last press began
    // Every finger held or lifted this frame, the primary one included (id 0 is the mouse).
    static const std::vector<Touch>& touches();

    // Feeding: queued and taken in at the next input step.
    static void feedDown(Vec2 position);
    static void feedMove(Vec2 position);
    static void feedUp(Vec2 position);
    // Extra touches (fingers beyond the first): phase Began, Moved or Ended.
    static void feedTouch(int id, Touch::Phase phase, Vec2 position);
};

}  // namespace engine
