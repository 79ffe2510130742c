#pragma once
// A sprite is data: shapes (circles, ellipses, rounded boxes, polygons, arcs and strokes), fills, outlines, simple
// faces and text, read from assets/sprites/<path>.json and checked at load, turned into outlines once: at load when
// the bounds come from them, else on first draw (a loaded sprite may never show, as the icons of hidden panels).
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
#include <cstdint>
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

// A checked shape, enough to outline it.
struct SpriteShape {
    enum class Kind : uint8_t { Circle, Ellipse, Box, Polygon, Arc, Stroke, Face };
    Kind kind = Kind::Circle;
    Vec2 center, extent;  // extent: an ellipse's radii, a box's size
    float radius = 0, rotation = 0, from = 0, to = 0, size = 0;
    float width = 0;  // of the outline, or of an arc or a stroke
    Color fill, outline;
    bool hasFill = false, hasOutline = false, closed = false;
    std::vector<Vec2> points;  // a polygon's or a stroke's
    std::string mood;          // a face's
};

struct SpriteMesh;

struct Sprite {
    static constexpr const char* kFolder = "sprites";
    std::string path;
    std::vector<SpriteText> texts;  // painted after the parts
    Vec2 min, max;                  // local bounds
    Vec2 size() const { return max - min; }
    // The filled outlines, painted in order; outlined on the first call when not at load.
    const std::vector<SpritePart>& parts() const;
    // Triangles built from the parts, by x:y scale ratio (see SpriteMesh.h): filled on first draw.
    mutable std::vector<std::pair<int, std::shared_ptr<SpriteMesh>>> meshes;

    static std::shared_ptr<Sprite> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    // Builds a sprite from inline data (tests, tools).
    static std::shared_ptr<Sprite> fromJson(const Json& data, ReadContext& ctx);

private:
    mutable std::vector<SpritePart> parts_;
    mutable std::vector<SpriteShape> shapes_;  // not outlined yet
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
