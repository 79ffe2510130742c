/*
 * Registers the skin components under their class names. SkinSelector, SkinSelectofr and
 * SkinSelectord are separate classes with nearly equal names, so check that string and type agree
 * when editing a line.
 */
#include "engine/core/Reflection.h"
#include "game/skins/ClawSpawed.h"
#include "game/skins/CurrencyManager.h"
#include "game/skins/SkinSelectofr.h"
#include "game/skins/SkinSelector.h"
#include "game/skins/SkinSelectord.h"
#include "game/skins/SpawnClaws.h"

namespace game {

void registerSkinComponents() {
    engine::ClassRegistry::add<SpawnClaws>("SpawnClaws");
    engine::ClassRegistry::add<ClawSpawed>("ClawSpawed");
    engine::ClassRegistry::add<SkinSelector>("SkinSelector");
    engine::ClassRegistry::add<SkinSelectofr>("SkinSelectofr");
    engine::ClassRegistry::add<SkinSelectord>("SkinSelectord");
    engine::ClassRegistry::add<CurrencyManager>("CurrencyManager");
}

}  // namespace game
