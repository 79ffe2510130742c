#pragma once
// What one frame draws, in screen pixels (origin top left, y down), in painting order. The render module fills it
// from the scene (world objects, then the UI canvas, then overlays); the platform layer paints it. Nothing here
// knows about SDL, so it is built and inspected headless.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Geometry.h"

namespace engine {

struct Sprite;
struct MeshVertex;
struct SpriteMapping;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Rect intersect(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

struct DrawVertex {
    Vec2 pos;     // pixels
    Color color;  // straight (not premultiplied) alpha
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };
// Names for reflected fields: "Left", "Center", "Right"; "Top", "Middle", "Bottom".
const EnumNames& describeEnum(TextAlign*);
const EnumNames& describeEnum(TextVAlign*);

struct TextStyle {
    Rect box;          // the text is aligned inside this box (it may overflow it unless clipped)
    float size = 16;   // font size in pixels
    Color color;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = false;  // break lines at the box's width
    bool bold = false;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct TextItem : TextStyle {
    std::string text;  // UTF-8; '\n' breaks lines
};

struct DrawItem {
    enum class Kind : uint8_t { Triangles, Text };
    Kind kind = Kind::Triangles;
    uint32_t first = 0;  // Triangles: first vertex in vertices(); Text: index in texts()
    uint32_t count = 0;  // Triangles: vertex count
    // Triangles: 3 indices a triangle in indices(), counted from the item's first vertex.
    uint32_t indexFirst = 0, indexCount = 0;
    bool clipped = false;
    Rect clip;
};

// Which part of the frame a draw hook paints; the list is painted in this order.
enum class DrawLayer : uint8_t { World, Ui, Overlay };

class DrawList {
public:
    void clear();
    void setSize(int width, int height) { width_ = width; height_ = height; }
    int width() const { return width_; }
    int height() const { return height_; }
    Color clearColor{0.1f, 0.1f, 0.12f, 1};

    // ---- low level: plain triangles, no anti-aliasing ---------------------------------------------------------
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void addTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    void addTriangles(std::span<const DrawVertex> vertices);  // 3 per triangle

    // ---- shapes: edges are feathered by about a pixel (aa) so they look smooth --------------------------------
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, bool aa = true);
    void addRect(const Rect& r, Color color, bool aa = false);
    void addRectGradient(const Rect& r, Color top, Color bottom);
    void addRoundedRect(const Rect& r, float radius, Color color, bool aa = true);
    void addRoundedRectOutline(const Rect& r, float radius, float width, Color color);
    void addCircle(Vec2 center, float radius, Color color, bool aa = true);
    void addRing(Vec2 center, float radius, float width, Color color);
    // A closed outline in either winding; concave polygons are fine, self-intersecting ones are not.
    void addPolygon(std::span<const Vec2> points, Color color, bool aa = true);
    void addPolyline(std::span<const Vec2> points, float width, Color color, bool closed = false);
    void addText(const TextItem& item) { addText(item, item.text); }
    // The text is copied into the string kept from the last build, so a label that did not grow allocates nothing.
    void addText(const TextStyle& style, std::string_view text);
    // A sprite fitted into a rectangle (keeping its aspect when asked), tinted.
    void addSprite(const Sprite& sprite, const Rect& r, Color tint = {}, bool preserveAspect = true);

    // Everything added between push and pop is clipped to the rectangle (nested clips intersect).
    void pushClip(const Rect& r);
    void popClip();
    // Everything added between push and pop has its alpha multiplied (nested values multiply): panel fades.
    void pushAlpha(float alpha);
    void popAlpha();
    float currentAlpha() const { return alpha_; }
    // Drops unbalanced clips and fades (between draw hooks, so one hook cannot leak into the next).
    void clearClipsAndAlpha();

    // ---- read by the painter ----------------------------------------------------------------------------------
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawItem>& items() const { return items_; }
    std::span<const TextItem> texts() const { return {texts_.data(), textCount_}; }

    // Feathered fill of one or more outlines (holes wound the other way); used by the sprite painter.
    void fillOutlines(const std::vector<std::vector<Vec2>>& outlines, Color color, bool aa = true);
    // A prebuilt mesh moved by `map` (indices count from its first vertex); rim offsets turn by (rimX, rimY).
    void addMesh(std::span<const MeshVertex> mesh, std::span<const uint32_t> indices, const SpriteMapping& map,
                 Vec2 rimX, Vec2 rimY, Color color);

private:
    DrawItem& triangleItem();
    Color fade(Color c) const { return c.withAlpha(c.a * alpha_); }
    void featherRim(std::span<const Vec2> loop, bool ccwOutside, Color color);
    // One filled loop; two loops (a ring when they are of one length).
    void fillLoop(std::span<const Vec2> loop, Color color, bool aa);
    void fillPair(std::span<const Vec2> first, std::span<const Vec2> second, Color color, bool aa);

    int width_ = 540;
    int height_ = 960;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawItem> items_;
    std::vector<TextItem> texts_;  // the first textCount_ are this build's; the rest keep their strings for reuse
    size_t textCount_ = 0;
    std::vector<Rect> clips_;
    std::vector<float> alphas_;
    float alpha_ = 1;
    // Kept between shapes and builds, so the shapes drawn each frame allocate nothing once warm.
    std::vector<Vec2> scratchLoop_, scratchInner_, rimOffsets_;
    std::vector<uint32_t> scratchTriangles_;
    geometry::StrokeBuffers stroke_;
};

// Text measuring. The platform layer installs one that uses the real font; without it an estimate is used
// (headless tests), so layout code can always ask.
class TextMetrics {
public:
    using MeasureFn = std::function<Vec2(std::string_view text, float size, bool bold)>;
    // Width and height in pixels of one line of text (no wrapping).
    static Vec2 measure(std::string_view text, float size, bool bold = false);
    static float lineHeight(float size);
    // Lines of `text` broken to fit `width` (words kept whole unless a word alone is wider).
    static std::vector<std::string> wrap(std::string_view text, float size, bool bold, float width);
    static void install(MeasureFn fn);
    static void uninstall();
};

}  // namespace engine
