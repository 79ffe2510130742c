#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class DrawList;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const;
    void encapsulate(Vec3 p);
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// An object's local-to-world mapping, composed along its parent chain once per draw.
struct Affine {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;
    Vec3 point(Vec3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vec3 vector(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    static Affine of(const Transform& tr);
    Affine operator*(const Affine& o) const;
};

struct RenderContext {
    DrawList& list;
    const Camera& camera;
    Vec3 lightDirection{-0.35f, -0.8f, 0.45f};  // world direction the light travels
    Color ambient{0.55f, 0.55f, 0.6f, 1};
};

// Anything drawn in the world. Enabled means drawn. Sorted by depth (far first), then by sorting order.
class Renderer : public Component {
    MD_COMPONENT(Renderer)
public:
    int sortingOrder = 0;
    // World units added to this renderer's depth in the draw order only: ground drawn before what stands on it.
    float depthBias = 0;
    std::vector<Material> materials;

    // The renderer's own first material (made when it has none).
    Material& material();
    const Material* firstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }
    void setMaterial(const Material& m);
    // The colour property that animation curves and effects drive (a sprite's colour, a line's colour, ...).
    virtual Color color() const { return color_; }
    virtual void setColor(Color c) { color_ = c; }
    // World-space bounds of what is drawn.
    virtual Bounds bounds() const;
    virtual void draw(RenderContext& ctx) = 0;

protected:
    Color color_{1, 1, 1, 1};
    // The base colour with the first material's tint, alpha and reveal looks applied.
    Color shaded(Color base) const;
};

}  // namespace engine
