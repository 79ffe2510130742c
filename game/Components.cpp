#include "game/Components.h"

namespace game {

// Each subsystem registers its own classes in its folder.
void registerPlayComponents();
void registerSkinComponents();
void registerAchievementComponents();
void registerRewardComponents();
void registerScreenComponents();
void registerWorldComponents();

void registerGameComponents() {
    registerPlayComponents();
    registerSkinComponents();
    registerAchievementComponents();
    registerRewardComponents();
    registerScreenComponents();
    registerWorldComponents();
}

}  // namespace game
