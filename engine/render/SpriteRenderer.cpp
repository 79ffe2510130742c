#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

namespace {
constexpr float kAffineSlack = 0.05f;  // pixels: a mapping this close to affine draws as one
}  // namespace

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
    Vec2 ay = toScreen({0, 1}) - o;
    if (behind) return;
    // The mesh built once for this sprite is only moved: by an affine map where the sprite's plane faces the
    // camera squarely (always for an orthographic one), else by the plane's projective map. The maps are probed
    // across the sprite's extent, so screen positions far larger than a unit's pixels do not swamp them.
    float reach = std::max({std::fabs(sprite->min.x), std::fabs(sprite->max.x), std::fabs(sprite->min.y),
                            std::fabs(sprite->max.y), 1.0f});
    Vec2 px = toScreen({reach, 0}), py = toScreen({0, reach}), corner = toScreen({reach, reach});
    SpriteMapping map{o, (px - o) * (1 / reach), (py - o) * (1 / reach)};
    bool ok = !behind;
    if (ok && (corner - (px + py - o)).length() > kAffineSlack) {
        const Vec2 q[4] = {toScreen({-reach, -reach}), toScreen({reach, -reach}), corner, toScreen({-reach, reach})};
        ok = !behind && SpriteMapping::throughCorners(reach, q, map);
    }
    if (ok && map.orthogonal()) {
        paintSpriteMesh(ctx.list, *sprite, map, shaded(color_));
        return;
    }
    paintSprite(ctx.list, *sprite, toScreen, shaded(color_), ay.length());
}

}  // namespace engine
