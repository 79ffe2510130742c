#include "engine/core/Reflection.h"
#include "game/rewards/adsManager.h"

namespace game {

void registerRewardComponents() { engine::ClassRegistry::add<adsManager>("adsManager"); }

}  // namespace game
