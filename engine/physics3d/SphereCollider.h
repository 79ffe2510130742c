#pragma once
#include "engine/physics3d/Collider3D.h"

namespace engine {

// A ball of `radius` local units, scaled by the largest axis of the object's world scale.
class SphereCollider final : public Collider3D {
    MD_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
