/*
 * Registers the 3D component classes by name and adds the physics world to an engine as a module,
 * where bodies and colliders look it up when enabled.
 */
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/SphereCollider.h"

namespace engine {

void registerPhysics3DComponents() {
    ClassRegistry::add<Body3D>("Body3D");
    ClassRegistry::add<Collider3D>("Collider3D");  // before the shapes, which take its description
    ClassRegistry::add<BoxCollider3D>("BoxCollider3D");
    ClassRegistry::add<SphereCollider>("SphereCollider");
}

void installPhysics3D(Engine& engine) {
    // Calling this again keeps the existing world and its hosts.
    if (!engine.module<Physics3DWorld>()) engine.addModule(std::make_unique<Physics3DWorld>(engine));
}

}  // namespace engine
