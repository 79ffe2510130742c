/*
 * Ties a collider's lifetime and settings to the 3D world. Enabling joins the host of its object,
 * disabling leaves it, and each setter stores a bounded value, then asks for a rebuild of that
 * whole host.
 */
#include "engine/physics3d/Collider3D.h"

#include <algorithm>

#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

void Collider3D::describe(ClassBuilder<Collider3D>& c) {
    c.property("center", &Collider3D::center, &Collider3D::setCenter)
        .property("friction", &Collider3D::friction, &Collider3D::setFriction)
        .property("rollingFriction", &Collider3D::rollingFriction, &Collider3D::setRollingFriction)
        .property("bounciness", &Collider3D::bounciness, &Collider3D::setBounciness);
}

Collider3D::~Collider3D() {
    if (world_) world_->detach(this);
}

void Collider3D::onEnable() {
    if (Physics3DWorld* w = Physics3DWorld::get()) w->attach(this);
}

void Collider3D::onDisable() {
    if (world_) world_->detach(this);
}

// Friction, rolling friction and bounciness come this way too, as they are applied during the
// rebuild. Only the first collider with a usable shape supplies them for the whole body.
void Collider3D::shapeChanged() {
    if (world_) world_->rebuild(this);
}

void Collider3D::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider3D::setFriction(float f) {
    friction_ = std::max(f, 0.0f);
    shapeChanged();
}

void Collider3D::setRollingFriction(float f) {
    rollingFriction_ = std::max(f, 0.0f);
    shapeChanged();
}

void Collider3D::setBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    shapeChanged();
}

}  // namespace engine
