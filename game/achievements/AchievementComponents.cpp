#include "engine/core/Reflection.h"
namespace game {
void registerAchievementComponents() {}
}
