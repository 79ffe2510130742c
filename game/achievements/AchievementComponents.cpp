/*
 * Adds this folder's component classes to the engine's class registry under the names given here;
 * registerGameComponents runs it with the other subsystems' functions. A further component class
 * in this folder needs its own line here to be registered with them.
 */
#include "engine/core/Reflection.h"
#include "game/achievements/AchievementButtonHandler.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementNotification.h"
#include "game/achievements/AchievementUI.h"
#include "game/achievements/AchievementUIManager.h"
#include "game/achievements/Coin.h"

namespace game {

void registerAchievementComponents() {
    engine::ClassRegistry::add<AchievementManager>("AchievementManager");
    engine::ClassRegistry::add<AchievementNotification>("AchievementNotification");
    engine::ClassRegistry::add<AchievementUIManager>("AchievementUIManager");
    engine::ClassRegistry::add<AchievementButtonHandler>("AchievementButtonHandler");
    engine::ClassRegistry::add<AchievementUI>("AchievementUI");
    engine::ClassRegistry::add<Coin>("Coin");
}

}  // namespace game
