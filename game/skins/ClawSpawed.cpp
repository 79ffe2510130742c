/*
 * Fetches the FruitManager when a claw starts and calls its ClawSpawed; without one, a warning is
 * logged and nothing is reported.
 */
#include "game/skins/ClawSpawed.h"

#include "engine/core/Log.h"
#include "game/play/FruitManager.h"

namespace game {

void ClawSpawed::describe(engine::ClassBuilder<ClawSpawed>& c) { c.field("fruitManager", &ClawSpawed::fruitManager); }

void ClawSpawed::onStart() {
    fruitManager = FruitManager::Instance;
    if (FruitManager* fm = fruitManager.get()) fm->ClawSpawed();
    else engine::Log::warning("A claw started but the scene has no FruitManager.");
}

}  // namespace game
