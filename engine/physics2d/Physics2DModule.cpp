#include "engine/core/Engine.h"
namespace engine {
void registerPhysics2DComponents() {}
void installPhysics2D(Engine&) {}
}
