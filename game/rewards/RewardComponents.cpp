/*
 * Adds the reward components to the class registry under their type names; a lookup by name finds
 * these classes only after this has run.
 */
#include "engine/core/Reflection.h"
#include "game/rewards/ATTController.h"
#include "game/rewards/AnalyticsStarter.h"
#include "game/rewards/LeaderBoard.h"
#include "game/rewards/adsManager.h"

namespace game {

void registerRewardComponents() {
    engine::ClassRegistry::add<adsManager>("adsManager");
    engine::ClassRegistry::add<LeaderBoard>("LeaderBoard");
    engine::ClassRegistry::add<AnalyticsStarter>("AnalyticsStarter");
    engine::ClassRegistry::add<ATTController>("ATTController");
}

}  // namespace game
