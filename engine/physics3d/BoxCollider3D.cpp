/*
 * Builds a Bullet box from the local size and the object's world scale; a new size triggers a
 * rebuild, which calls makeShape again.
 */
#include "engine/physics3d/BoxCollider3D.h"

#include <cmath>

#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

void BoxCollider3D::describe(ClassBuilder<BoxCollider3D>& c) {
    c.base<Collider3D>();
    c.property("size", &BoxCollider3D::size, &BoxCollider3D::setSize);
}

void BoxCollider3D::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider3D::makeShape(Vec3 worldScale) const {
    // Bullet takes half extents, and a mirrored scale must not turn them negative: size 2 at scale
    // -3 gives 3.
    const Vec3 half{std::fabs(size_.x * worldScale.x) * 0.5f, std::fabs(size_.y * worldScale.y) * 0.5f,
                    std::fabs(size_.z * worldScale.z) * 0.5f};
    // NaN fails this test too; the rebuild leaves out a collider that returns null.
    if (!(half.x > 1e-5f && half.y > 1e-5f && half.z > 1e-5f)) return nullptr;
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet's margin sits inside a box; keep it small against thin boxes.
    box->setMargin(std::min({btScalar(0.04), btScalar(half.x), btScalar(half.y), btScalar(half.z)}) * btScalar(0.5));
    return box;
}

}  // namespace engine
