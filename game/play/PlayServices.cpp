/*
 * Forwards the shadow distance to the render settings and the game-start event to analytics, so
 * callers of these functions need neither engine header.
 */
#include "game/play/PlayServices.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Analytics.h"

namespace game {

void setShadowDistance(float distance) { engine::RenderSettings::setShadowDistance(distance); }
float shadowDistance() { return engine::RenderSettings::shadowDistance(); }

void sendProgressionStart(std::string_view name) { engine::Analytics::progressionStart(name); }

}  // namespace game
