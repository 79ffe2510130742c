#pragma once
#include "engine/render/Renderer.h"

namespace engine {

enum class ShapeKind : int32_t { Box, Sphere, Cylinder, Cone, Quad };
const EnumNames& describeEnum(ShapeKind*);

// A flat-shaded solid for 3D decoration, unit-sized in local space and scaled by `size` and the object's scale.
// A Quad faces -z (the camera) and takes a "_TopColor"/"_BottomColor" gradient from its material.
class ShapeRenderer : public Renderer {
    MD_COMPONENT(ShapeRenderer)
public:
    ShapeRenderer() { color_ = {0.8f, 0.8f, 0.8f, 1}; }

    ShapeKind shape = ShapeKind::Box;
    Vec3 size{1, 1, 1};
    bool lit = true;

    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;

};

}  // namespace engine
