#include "engine/core/Reflection.h"

namespace game {

void registerWorldComponents() {}

}  // namespace game
