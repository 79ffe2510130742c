#include "engine/core/Engine.h"

namespace engine {

void registerPhysics3DComponents() {}
void installPhysics3D(Engine&) {}

}  // namespace engine
