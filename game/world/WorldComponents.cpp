/*
 * Makes the game world's components known to the engine by adding each class to
 * engine::ClassRegistry under a string name. No component is created here: an entry links a name
 * to a type, so that a "type" value in scene data can be turned into an object. Older forms are
 * registered beside the current ones.
 */
#include "engine/core/Reflection.h"
#include "game/world/AnimObjects.h"
#include "game/world/Buttons.h"
#include "game/world/ButtonsManager.h"
#include "game/world/ChangeMaterialColors.h"
#include "game/world/CoinSpawner.h"
#include "game/world/NameOfComingSoon.h"
#include "game/world/ObjectShaker.h"
#include "game/world/ParticlesTowardsObject.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RevelaButton.h"
#include "game/world/UnlockableObjectScript.h"
#include "game/world/UnlockableObjectsManager.h"
#include "game/world/UnlockableObjectsManagervechi.h"

namespace game {

// Call this before reading any scene data that uses these components, since a type is looked up by
// its registered name.
void registerWorldComponents() {
    engine::ClassRegistry::add<PlayerPointsManager>("PlayerPointsManager");
    engine::ClassRegistry::add<ButtonsManager>("ButtonsManager");
    engine::ClassRegistry::add<UnlockableObjectScript>("UnlockableObjectScript");
    engine::ClassRegistry::add<UnlockableObjectsManager>("UnlockableObjectsManager");
    engine::ClassRegistry::add<PrefabManager>("PrefabManager");
    engine::ClassRegistry::add<CoinSpawner>("CoinSpawner");
    engine::ClassRegistry::add<ChangeMaterialColors>("ChangeMaterialColors");
    engine::ClassRegistry::add<ParticlesTowardsObject>("ParticlesTowardsObject");
    engine::ClassRegistry::add<ObjectShaker>("ObjectShaker");
    engine::ClassRegistry::add<NameOfComingSoon>("NameOfComingSoon");
    // Earlier forms that scene data may still carry.
    engine::ClassRegistry::add<AnimObjects>("AnimObjects");
    // Data refers to the string, so it has to stay as it is even if the C++ class is renamed.
    engine::ClassRegistry::add<UnlockableObjectsManagervechi>("UnlockableObjectsManagervechi");
    engine::ClassRegistry::add<RevelaButton>("RevelaButton");
    engine::ClassRegistry::add<Buttons>("Buttons");
}

}  // namespace game
