#pragma once
// A sprite's parts as indexed triangles in its own units, built once per sprite and on-screen size (and x:y
// ratio), then only moved: drawing a sprite is a transform of its vertices, not a fresh triangulation. Outlines
// are thinned to what a quarter pixel can show at that size. The soft rim (about a pixel wide) is kept as an
// offset in pixels beside each rim vertex, so it stays a pixel wide.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class DrawList;

struct MeshVertex {
    Vec2 local;   // sprite units
    Vec2 rim;     // pixels, in the sprite's axes scaled to the screen (before rotation); zero inside
    float alpha;  // 1 on the shape, 0 at the rim's outer edge
};

struct SpriteMesh {
    struct Part {
        uint32_t first = 0, count = 0;            // vertices
        uint32_t indexFirst = 0, indexCount = 0;  // 3 a triangle, counted from the part's first vertex
        Color color;
    };
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;
};

// Where a sprite lands on screen: origin plus local x and y axes in pixels per unit (an affine map), or, for a
// sprite seen at a slant through a perspective camera, the plane's exact projective map (a homography).
struct SpriteMapping {
    Vec2 origin, axisX, axisY;  // affine, or the projective map's linear part at the sprite's origin
    bool projective = false;
    float h[8] = {};  // (h0 x + h1 y + h2, h3 x + h4 y + h5) / (h6 x + h7 y + 1)
    Vec2 apply(Vec2 p) const {
        if (!projective) return origin + axisX * p.x + axisY * p.y;
        float w = h[6] * p.x + h[7] * p.y + 1;
        return {(h[0] * p.x + h[1] * p.y + h[2]) / w, (h[3] * p.x + h[4] * p.y + h[5]) / w};
    }
    // The projective map through four corners: local (-r,-r), (r,-r), (r,r), (-r,r) land on q[0..3]. False when
    // they do not make a proper quadrilateral (the plane seen edge-on).
    static bool throughCorners(float r, const Vec2 q[4], SpriteMapping& out);
    // True when the axes are at right angles (any rotation, mirror and per-axis scale; a shear under a thousandth
    // of the scale is not seen): the cached mesh fits. A projective map allows the slight shear of a slant.
    bool orthogonal() const;
    float pixelScale = 0;  // projective: the largest pixels per unit anywhere on the sprite (thins the mesh)
};

// The sprite's mesh for a scale of (sx, sy) pixels per unit (built on first use, kept on the sprite).
const SpriteMesh& spriteMesh(const Sprite& sprite, float sx, float sy);
// Adds the sprite's mesh, moved by `map`, tinted, to the list.
void paintSpriteMesh(DrawList& list, const Sprite& sprite, const SpriteMapping& map, Color tint);

}  // namespace engine
