#pragma once

namespace game {

// Registers every game component class with the engine's class registry.
void registerGameComponents();

}  // namespace game
