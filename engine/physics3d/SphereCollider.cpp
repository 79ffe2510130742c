/*
 * Supplies a collider's ball: setRadius stores the value and reports shapeChanged, and makeShape
 * turns the radius and the world scale into a Bullet sphere.
 */
#include "engine/physics3d/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    c.base<Collider3D>();
    c.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 worldScale) const {
    const float s = std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
    const float r = std::fabs(radius_) * s;
    // The negated test refuses NaN too; radius 0.5 at scale (1, -3, 2) gives 1.5.
    if (!(r > 1e-5f)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
