#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace engine {

class Physics3DWorld;

// The solid shape of an object in the 3D world, sized by the object's world scale. It belongs to the body on its
// own object; without one it is static where its object is. Changing a setting reshapes at once.
class Collider3D : public Component {
    MD_COMPONENT(Collider3D)

public:
    ~Collider3D() override;

    // In the object's local units.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    float friction() const { return friction_; }
    void setFriction(float f);
    // Resistance to rolling: how soon a sphere on a floor comes to rest.
    float rollingFriction() const { return rollingFriction_; }
    void setRollingFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    void onEnable() override;
    void onDisable() override;

    // A new shape for the object's world scale; null when the size is degenerate.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 worldScale) const = 0;

protected:
    void shapeChanged();

private:
    friend class Physics3DWorld;
    Vec3 center_{};
    float friction_ = 0.5f;
    float rollingFriction_ = 0;
    float bounciness_ = 0;
    Physics3DWorld* world_ = nullptr;
};

}  // namespace engine
