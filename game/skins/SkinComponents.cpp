#include "engine/core/Reflection.h"
#include "game/skins/ClawSpawed.h"
#include "game/skins/SpawnClaws.h"

namespace game {

void registerSkinComponents() {
    engine::ClassRegistry::add<SpawnClaws>("SpawnClaws");
    engine::ClassRegistry::add<ClawSpawed>("ClawSpawed");
}

}  // namespace game
