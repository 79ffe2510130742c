#include "engine/core/Engine.h"

namespace engine {

void registerServiceComponents() {}
void installServices(Engine&) {}

}  // namespace engine
