/*
 * Adds the play components to the class registry, each under a string equal to its type name.
 * Lookups by name, such as findComponentByClass, return null for an unregistered class, so this
 * has to run before them, and a changed string breaks callers that use the old one.
 */
#include "engine/core/Reflection.h"
#include "game/play/Children.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/FruitParent.h"
#include "game/play/GameManager.h"
#include "game/play/GameoverManager.h"
#include "game/play/MergeManager.h"
#include "game/play/ScoreManager.h"

namespace game {

void registerPlayComponents() {
    engine::ClassRegistry::add<GameManager>("GameManager");
    engine::ClassRegistry::add<FruitManager>("FruitManager");
    engine::ClassRegistry::add<Fruit>("Fruit");
    engine::ClassRegistry::add<Children>("Children");
    engine::ClassRegistry::add<FruitParent>("FruitParent");
    engine::ClassRegistry::add<MergeManager>("MergeManager");
    engine::ClassRegistry::add<ScoreManager>("ScoreManager");
    engine::ClassRegistry::add<GameoverManager>("GameoverManager");
}

}  // namespace game
