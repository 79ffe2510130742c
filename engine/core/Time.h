#pragma once
#include <cstdint>

namespace engine {

// The frame's clock. Scaled time freezes at time scale 0; a frame's delta is capped before scaling, so a stall
// never becomes one giant step. During a physics step "now" is that step's time.
struct Clock {
    static constexpr double kMaxDelta = 0.1;
    static constexpr double kFixedDelta = 0.02;
    // Waits given in float seconds are due within this much of their time, so 6 frames of 1/60 s reach 0.1 s.
    static constexpr double kTolerance = 1e-6;

    double time = 0;
    double unscaledTime = 0;
    double delta = 0;
    double unscaledDelta = 0;
    double timeScale = 1;
    double fixedTime = 0;
    uint64_t frame = 0;
    bool inFixedStep = false;

    double now() const { return inFixedStep ? fixedTime : time; }
    void advance(double dt);
};

// Read-only access for components (the current engine's clock).
class Time {
public:
    static float delta();
    static float time();  // "now": the step's time inside a physics step
    static float unscaledDelta();
    static float unscaledTime();
    static float scale();
    static void setScale(float scale);
    static float fixedDelta() { return static_cast<float>(Clock::kFixedDelta); }
    static uint64_t frame();
    static double nowPrecise();
};

}  // namespace engine
