#pragma once
// A sprite is data: shapes (circles, ellipses, rounded boxes, polygons, arcs and strokes), fills, outlines, simple
// faces and text, read from assets/sprites/<path>.json and turned into outlines once, at load.
//   {"size": [w, h] (optional; default: the shapes' bounds), "shapes": [
//      {"type": "circle", "center": [x, y], "radius": r, "fill": colour, "outline": colour, "outlineWidth": w},
//      {"type": "ellipse", "center": [x, y], "radii": [rx, ry], ...},
//      {"type": "box", "center": [x, y], "size": [w, h], "radius": corner, "rotation": degrees, ...},
//      {"type": "polygon", "points": [[x, y], ...], ...},
//      {"type": "arc", "center": [x, y], "radius": r, "from": degrees, "to": degrees, "width": w, "color": c},
//      {"type": "stroke", "points": [[x, y], ...], "width": w, "color": c, "closed": false},
//      {"type": "face", "center": [x, y], "size": s, "mood": "happy" | "calm" | "surprised" | "sleepy", "color": c},
//      {"type": "text", "text": "7", "center": [x, y], "size": h, "color": c, "bold": true}]}
// Coordinates are the object's local units, y up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace engine {

struct SpritePart {
    // Closed outlines filled together (a ring is an outer and an inner outline wound the other way).
    std::vector<std::vector<Vec2>> outlines;
    Color color;
};

struct SpriteText {
    std::string text;
    Vec2 center;
    float size = 0.3f;  // letter height in local units
    Color color;
    bool bold = true;
};

struct SpriteMesh;

struct Sprite {
    static constexpr const char* kFolder = "sprites";
    std::string path;
    std::vector<SpritePart> parts;  // painted in order
    std::vector<SpriteText> texts;  // painted after the parts
    Vec2 min, max;                  // local bounds
    Vec2 size() const { return max - min; }
    // Triangles built from the parts, by x:y scale ratio (see SpriteMesh.h): filled on first draw.
    mutable std::vector<std::pair<int, std::shared_ptr<SpriteMesh>>> meshes;

    static std::shared_ptr<Sprite> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    // Builds a sprite from inline data (tests, tools).
    static std::shared_ptr<Sprite> fromJson(const Json& data, ReadContext& ctx);
};

}  // namespace engine

#include <functional>

namespace engine {
class DrawList;
// Paints a sprite through any mapping from its local units to screen pixels (perspective, shear), triangulating
// afresh; `pixelsPerUnit` sizes its text. Affine right-angled mappings use the cached mesh (SpriteMesh.h).
void paintSprite(DrawList& list, const Sprite& sprite, const std::function<Vec2(Vec2)>& toScreen, Color tint,
                 float pixelsPerUnit);
// One of a sprite's texts, centred at `at` on screen.
void addSpriteText(DrawList& list, const SpriteText& text, Vec2 at, Color tint, float pixelsPerUnit);
}  // namespace engine
