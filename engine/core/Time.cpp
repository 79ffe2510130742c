/*
 * Advances the frame clock and exposes the current engine's clock through static accessors,
 * narrowing most values to float.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Clock::advance(double dt) {
    if (dt < 0) dt = 0;
    unscaledDelta = dt;
    unscaledTime += dt;
    // Only scaled time is capped: with dt 0.25 and timeScale 0.5, delta is 0.1 * 0.5 = 0.05, while
    // unscaledTime moves by 0.25.
    delta = std::min(dt, kMaxDelta) * timeScale;
    time += delta;
    ++frame;
}

float Time::delta() { return static_cast<float>(Engine::current().clock().delta); }
float Time::time() { return static_cast<float>(Engine::current().clock().now()); }
double Time::nowPrecise() { return Engine::current().clock().now(); }
float Time::unscaledDelta() { return static_cast<float>(Engine::current().clock().unscaledDelta); }
float Time::unscaledTime() { return static_cast<float>(Engine::current().clock().unscaledTime); }
float Time::scale() { return static_cast<float>(Engine::current().clock().timeScale); }
// Negative scales become 0, so scaled time can't run backwards.
void Time::setScale(float scale) { Engine::current().clock().timeScale = std::max(0.0f, scale); }
uint64_t Time::frame() { return Engine::current().clock().frame; }

}  // namespace engine
