/*
 * Registers the 2D physics component classes by name and gives an engine the module that runs its
 * physics world.
 */
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/CapsuleCollider.h"
#include "engine/physics2d/CircleCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Hinge2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PolygonCollider.h"

namespace engine {

void registerPhysics2DComponents() {
    ClassRegistry::add<Body2D>("Body2D");
    ClassRegistry::add<Collider2D>("Collider2D");  // before the shapes, which take its description
    ClassRegistry::add<BoxCollider>("BoxCollider");
    ClassRegistry::add<CircleCollider>("CircleCollider");
    ClassRegistry::add<PolygonCollider>("PolygonCollider");
    ClassRegistry::add<CapsuleCollider>("CapsuleCollider");
    ClassRegistry::add<Hinge2D>("Hinge2D");
}

// May be called again for the same engine: the lookup by type finds the module from the first
// call, so the world with its bodies is kept and not replaced. The engine takes ownership of the
// module.
void installPhysics2D(Engine& engine) {
    if (!engine.module<Physics2DWorld>()) engine.addModule(std::make_unique<Physics2DWorld>(engine));
}

}  // namespace engine
