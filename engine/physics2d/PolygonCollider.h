#pragma once
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// A simple polygon given by its outline. A convex outline of up to 8 points is one shape; any other simple outline
// is cut into triangles.
class PolygonCollider final : public Collider2D {
    MD_COMPONENT(PolygonCollider)

public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);

protected:
    void buildShapes(ShapeBuilder& b) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
