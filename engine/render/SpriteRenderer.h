#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a data sprite in its object's x-y plane.
class SpriteRenderer : public Renderer {
    MD_COMPONENT(SpriteRenderer)
public:
    Asset<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;

    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace engine
