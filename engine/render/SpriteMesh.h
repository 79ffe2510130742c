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

// Where a sprite lands on screen: origin plus local x and y axes in pixels per unit (an affine map).
struct SpriteMapping {
    Vec2 origin, axisX, axisY;
    Vec2 apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // True when the axes are at right angles (any rotation, mirror and per-axis scale; a shear under a thousandth
    // of the scale is not seen): the cached mesh fits.
    bool orthogonal() const;
};

// The sprite's mesh for a scale of (sx, sy) pixels per unit (built on first use, kept on the sprite).
const SpriteMesh& spriteMesh(const Sprite& sprite, float sx, float sy);
// Adds the sprite's mesh, moved by `map`, tinted, to the list.
void paintSpriteMesh(DrawList& list, const Sprite& sprite, const SpriteMapping& map, Color tint);

}  // namespace engine
