#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A circle; under a non-uniform scale its radius takes the larger of the two axes.
class CircleCollider final : public Collider2D {
    MD_COMPONENT(CircleCollider)

public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    void buildShapes(ShapeBuilder& b) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
