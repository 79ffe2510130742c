/*
 * Registers no fields or methods, so reflection finds none on the class.
 */
#include "game/rewards/ATTController.h"

namespace game {

void ATTController::describe(engine::ClassBuilder<ATTController>&) {}

}  // namespace game
