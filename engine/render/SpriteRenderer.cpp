#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    c.base<Renderer>();
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color_)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    Affine m = Affine::of(transform());
    Vec2 lo = sprite->min, hi = sprite->max;
    Bounds b{m.point({lo.x, lo.y, 0}), {}};
    b.encapsulate(m.point({hi.x, lo.y, 0}));
    b.encapsulate(m.point({hi.x, hi.y, 0}));
    b.encapsulate(m.point({lo.x, hi.y, 0}));
    return b;
}

void SpriteRenderer::draw(RenderContext& ctx) {
    if (!sprite) return;
    Affine m = Affine::of(transform());
    const Camera& cam = ctx.camera;
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    bool behind = false;
    auto toScreen = [&](Vec2 p) {
        Vec3 s = cam.worldToScreen(m.point({p.x * fx, p.y * fy, 0}));
        if (s.z < cam.nearClipPlane && !cam.orthographic) behind = true;
        return Vec2{s.x, s.y};
    };
    Vec2 o = toScreen({0, 0});
    float ppu = (toScreen({0, 1}) - o).length();
    if (behind) return;
    paintSprite(ctx.list, *sprite, toScreen, shaded(color_), ppu);
}

}  // namespace engine
