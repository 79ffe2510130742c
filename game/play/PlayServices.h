#pragma once
// Engine facilities the play scene uses beyond the core: the renderer's shadow distance and the analytics
// service's game-start event.
#include <string_view>

namespace game {

void setShadowDistance(float distance);
float shadowDistance();
void sendProgressionStart(std::string_view name);

}  // namespace game
