#include "engine/core/Reflection.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementNotification.h"

namespace game {

void registerAchievementComponents() {
    engine::ClassRegistry::add<AchievementManager>("AchievementManager");
    engine::ClassRegistry::add<AchievementNotification>("AchievementNotification");
}

}  // namespace game
