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

    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;

};

}  // namespace engine
