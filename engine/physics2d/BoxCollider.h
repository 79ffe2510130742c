#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

// A box of `size` centred at `offset`. The edge radius rounds it and grows it by that much on every side.
class BoxCollider final : public Collider2D {
    MD_COMPONENT(BoxCollider)

public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    float edgeRadius() const { return edgeRadius_; }
    void setEdgeRadius(float r);

protected:
    void buildShapes(ShapeBuilder& b) const override;

private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace engine
