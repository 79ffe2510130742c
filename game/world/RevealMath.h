#pragma once
// The arithmetic of a press on the reveal button and of an area's labels, shared by both area managers.
#include <string>

namespace game::reveal {

// The hidden fraction at or below which an object counts as fully shown.
inline constexpr float kDoneThreshold = 0.005f;

// What one press may do, decided when it starts.
struct Plan {
    float initialRevealPercentage = 1;  // p0: the hidden fraction at the press
    float target = 1;                   // where the press stops when held to the end
    float revealDistance = 0;           // d = p0 - target
    float dynamicRevealDuration = 0;    // T: seconds the press takes
    float pointsToConsume = 0;          // K: oranges charged over the whole press
};

// A press with `pointsToUse` oranges on an object of `unlockCost` whose hidden fraction is `p0`. A cost of 0 or
// less is free: the whole object shows and nothing is charged.
Plan plan(float p0, int pointsToUse, int unlockCost, float baseRevealDuration);

// Charges round to the nearest integer with halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long roundHalfEven(double v);
// The wallet after a press has consumed `consumed` oranges from `initialPoints`; never below 0.
int walletAfter(int initialPoints, double consumed);
// The revealed share as a whole percentage, "N%", halves away from zero, the same on every machine.
std::string percentLabel(float revealedShare);

}  // namespace game::reveal
