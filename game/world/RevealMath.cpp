/*
 * Turns a press into a target, duration and charge, the charge into a whole-number wallet, and the
 * revealed share into a label.
 */
#include "game/world/RevealMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::reveal {

Plan plan(float p0, int pointsToUse, int unlockCost, float baseRevealDuration) {
    Plan p;
    p.initialRevealPercentage = p0;
    bool free = unlockCost <= 0;
    // Points beyond the need are not spent: p0 = 0.5 with 100 points at cost 100 gives -0.5,
    // clamped to 0, so the distance is 0.5 and the charge min(100, 50) = 50.
    float target = free ? 0.0f : p0 - static_cast<float>(pointsToUse) / static_cast<float>(unlockCost);
    p.target = std::clamp(target, 0.0f, 1.0f);
    p.revealDistance = p0 - p.target;
    p.dynamicRevealDuration = baseRevealDuration * p.revealDistance;
    p.pointsToConsume =
        free ? 0.0f : std::min(static_cast<float>(pointsToUse), p.revealDistance * static_cast<float>(unlockCost));
    return p;
}

long long roundHalfEven(double v) {
    // NaN and minus infinity give 0, plus infinity the largest value; the 9.0e18 bounds below keep
    // the cast within range.
    if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<long long>::max() : 0;
    if (v >= 9.0e18) return std::numeric_limits<long long>::max();
    if (v <= -9.0e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(v));  // the default rounding mode: to nearest, ties to even
}

int walletAfter(int initialPoints, double consumed) {
    // A negative charge counts as 0, so it adds no oranges. The cap of 2^40 exceeds any int, so a
    // huge charge still empties the wallet and the subtraction cannot overflow.
    long long charge = std::clamp(roundHalfEven(consumed), 0LL, 1LL << 40);
    long long left = static_cast<long long>(initialPoints) - charge;
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

std::string percentLabel(float revealedShare) {
    double percent = static_cast<double>(revealedShare) * 100.0;
    if (!std::isfinite(percent)) return "0%";
    long long n = static_cast<long long>(std::round(std::clamp(percent, -1e15, 1e15)));  // halves away from zero
    return std::to_string(n) + "%";
}

}  // namespace game::reveal
