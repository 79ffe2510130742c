/*
 * Shows or hides its object once, at start, from two stored counts.
 */
#include "game/screens/RedButtonBuild.h"

#include "engine/core/Engine.h"

namespace game {

void RedButtonBuild::describe(engine::ClassBuilder<RedButtonBuild>&) {}

void RedButtonBuild::onStart() {
    const int oranges = engine::store().getInt("orangesKey", 0);
    const int areasRemaining = engine::store().getInt("areasRemainingKey", kDefaultAreasRemaining);
    // With 5 oranges and 2 areas remaining the badge shows; with 1 remaining it hides.
    object().setActive(oranges > 0 && areasRemaining > 1);
}

}  // namespace game
