/*
 * Forwards to the current engine's 3D world; without one, gravity reads as zero and setting it
 * does nothing.
 */
#include "engine/physics3d/Physics3D.h"

#include "engine/core/Engine.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

std::vector<Body3D*> Physics3D::bodies() { return findAll<Body3D>(); }

Vec3 Physics3D::gravity() {
    Physics3DWorld* w = Physics3DWorld::get();
    return w ? w->gravity() : Vec3{};
}

void Physics3D::setGravity(Vec3 g) {
    if (Physics3DWorld* w = Physics3DWorld::get()) w->setGravity(g);
}

}  // namespace engine
