#pragma once
#include "engine/physics3d/Collider3D.h"

namespace engine {

// A box of `size` local units.
class BoxCollider3D final : public Collider3D {
    MD_COMPONENT(BoxCollider3D)
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
