#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A polyline through points (world space, or the object's local space), drawn with a width in world units.
class LineRenderer : public Renderer {
    MD_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);
    // Out-of-range indexes are logged and ignored.
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setWidth(float w) { startWidth = endWidth = w; }

    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;

private:
    void worldPoints(std::vector<Vec3>& out) const;
    // Kept between frames: a line drawn every frame allocates nothing once they have grown.
    std::vector<Vec3> worldScratch_;
    std::vector<Vec2> screenScratch_;
};

}  // namespace engine
