/*
 * Loads "ZandelScene" whenever ReplayGame is called, whichever scene is current.
 */
#include "game/screens/Events.h"

#include "engine/core/Engine.h"

namespace game {

void Events::describe(engine::ClassBuilder<Events>& c) { c.method("ReplayGame", &Events::ReplayGame); }

void Events::ReplayGame() { engine::Scenes::load("ZandelScene"); }

}  // namespace game
