/*
 * Turns shapes, sprites and text into flat vertex, index and item lists, in painting order. Shapes
 * become loops of points, which are triangulated or joined into strips, may get a soft rim, and
 * end in addTriangle; prebuilt meshes are appended whole. The current clip is stored with each
 * item, and the current fade is multiplied into colours as they are appended, so both must be
 * pushed before the drawing they affect. Scratch buffers are shared between shapes, so a list is
 * filled by one thread at a time. Text measuring at the end goes through a replaceable function,
 * with an estimate as fallback.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Geometry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

const EnumNames& describeEnum(TextAlign*) {
    static EnumNames n{{{"Left", 0}, {"Center", 1}, {"Right", 2}}};
    return n;
}
const EnumNames& describeEnum(TextVAlign*) {
    static EnumNames n{{{"Top", 0}, {"Middle", 1}, {"Bottom", 2}}};
    return n;
}

// Rectangles that do not overlap give zero width or height, never a negative one: x 0..10 against
// x 20..30 gives x = 20, w = 0.
Rect Rect::intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// texts_ is left alone and only its count is reset, so addText can reuse the strings already
// allocated.
void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    items_.clear();
    textCount_ = 0;
    clips_.clear();
    alphas_.clear();
    alpha_ = 1;
}

// Returns the item that the next vertices and indices belong to. The caller must append to both
// arrays and raise the counts by the same amounts, or the next merge test fails. The reference
// lasts only until items_ grows again.
DrawItem& DrawList::triangleItem() {
    bool clipped = !clips_.empty();
    Rect clip = clipped ? clips_.back() : Rect{};
    // Only the last item can be extended, and only with an equal clip and while its ranges end
    // where the arrays end. A text item in between therefore starts a new batch, which keeps the
    // painting order.
    if (!items_.empty()) {
        DrawItem& last = items_.back();
        if (last.kind == DrawItem::Kind::Triangles && last.clipped == clipped && (!clipped || last.clip == clip) &&
            last.first + last.count == vertices_.size() && last.indexFirst + last.indexCount == indices_.size())
            return last;
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Triangles;
    item.first = static_cast<uint32_t>(vertices_.size());
    item.indexFirst = static_cast<uint32_t>(indices_.size());
    item.clipped = clipped;
    item.clip = clip;
    items_.push_back(item);
    return items_.back();
}

void DrawList::addTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // One visible corner is enough to keep the triangle: rim triangles have clear corners by
    // design.
    if (a.color.a <= 0 && b.color.a <= 0 && c.color.a <= 0) return;
    DrawItem& item = triangleItem();
    // Indices count from the item's first vertex, not from the start of the array, so the item's
    // vertex count before the append is the new triangle's base.
    const int at = static_cast<int>(item.count);
    vertices_.push_back({a.pos, fade(a.color)});
    vertices_.push_back({b.pos, fade(b.color)});
    vertices_.push_back({c.pos, fade(c.color)});
    indices_.insert(indices_.end(), {at, at + 1, at + 2});
    item.count += 3;
    item.indexCount += 3;
}

void DrawList::addMesh(std::span<const MeshVertex> mesh, std::span<const uint32_t> indices, const SpriteMapping& map,
                       Vec2 rimX, Vec2 rimY, Color color) {
    if (mesh.empty() || indices.empty()) return;
    const Color solid = fade(color);
    if (solid.a <= 0) return;
    // Rim vertices keep the solid colour at zero alpha, so blending across the rim changes opacity
    // without shifting towards black.
    const Color clear = solid.withAlpha(0);
    DrawItem& item = triangleItem();
    const size_t base = vertices_.size();
    vertices_.resize(base + mesh.size());
    DrawVertex* out = vertices_.data() + base;
    if (map.projective) {
        // The rim offset is added after the mapping, so its size comes from rimX and rimY and not
        // from the map's scale. Of the vertex's own alpha only the sign counts.
        for (const MeshVertex& m : mesh)
            *out++ = {map.apply(m.local) + rimX * m.rim.x + rimY * m.rim.y, m.alpha > 0 ? solid : clear};
    } else {
        // Affine: written out so the compiler keeps it a few multiply-adds a vertex.
        const Vec2 o = map.origin, ax = map.axisX, ay = map.axisY;
        for (const MeshVertex& m : mesh)
            *out++ = {o + ax * m.local.x + ay * m.local.y + rimX * m.rim.x + rimY * m.rim.y,
                      m.alpha > 0 ? solid : clear};
    }
    const size_t ibase = indices_.size();
    indices_.resize(ibase + indices.size());
    int* iout = indices_.data() + ibase;
    // Must be read before the count is raised below. With 6 vertices already in the item, mesh
    // index 2 becomes 8.
    const int offset = static_cast<int>(item.count);
    for (uint32_t i : indices) *iout++ = static_cast<int>(i) + offset;
    item.count += static_cast<uint32_t>(mesh.size());
    item.indexCount += static_cast<uint32_t>(indices.size());
}

void DrawList::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) { addTriangle({a, color}, {b, color}, {c, color}); }

// One or two vertices left over at the end are ignored.
void DrawList::addTriangles(std::span<const DrawVertex> v) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) addTriangle(v[i], v[i + 1], v[i + 2]);
}

// A soft rim of about a pixel outside a closed loop: full colour at the edge, clear outside.
void DrawList::featherRim(std::span<const Vec2> loop, bool rightIsOutside, Color color) {
    const size_t n = loop.size();
    if (n < 2) return;
    constexpr float kFeather = 1.0f;
    Color clear = color.withAlpha(0);
    std::vector<Vec2>& off = rimOffsets_;
    off.resize(n);
    // Unit normal of the edge leaving point i, turned to the outer side. The modulo closes the
    // loop from the last point to the first.
    auto edgeNormal = [&](size_t i) {
        Vec2 d = (loop[(i + 1) % n] - loop[i]).normalized();
        Vec2 right{d.y, -d.x};
        return rightIsOutside ? right : -right;
    };
    // Each point moves along the bisector of its two edge normals. Dividing by the cosine between
    // bisector and normal keeps the rim one pixel wide measured across the edge: at a right angle
    // d is 0.707 and the offset 1.41 pixels. The floor of 0.35 stops sharp corners from growing
    // spikes, capping the offset at about 2.86 pixels.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = edgeNormal((i + n - 1) % n), b = edgeNormal(i);
        Vec2 m = (a + b).normalized();
        // Opposite normals cancel where the outline doubles back on itself, so the next edge's
        // normal is used.
        if (m.lengthSquared() == 0) m = b;
        float d = std::max(Vec2::dot(m, b), 0.35f);
        off[i] = loop[i] + m * (kFeather / d);
    }
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // Edges of almost no length add no rim, as when a ring's inner loop has shrunk to a point.
        if ((loop[j] - loop[i]).lengthSquared() < 1e-8f) continue;
        addTriangle({loop[i], color}, {loop[j], color}, {off[j], clear});
        addTriangle({loop[i], color}, {off[j], clear}, {off[i], clear});
    }
}

void DrawList::fillOutlines(const std::vector<std::vector<Vec2>>& outlines, Color color, bool aa) {
    if (outlines.size() == 2) {
        fillPair(outlines[0], outlines[1], color, aa);
        return;
    }
    for (const auto& loop : outlines) fillLoop(loop, color, aa);
}

void DrawList::fillPair(std::span<const Vec2> first, std::span<const Vec2> second, Color color, bool aa) {
    // The fade is only tested here, not applied; addTriangle multiplies it in, and doing so here
    // too would count it twice.
    if (color.a * alpha_ <= 0) return;
    // Two loops of one length form a ring: painted as a strip between them.
    if (first.size() == second.size() && first.size() >= 3) {
        // The loops may come in either order, so the larger area is taken as the outer one. The
        // strip joins points of equal index, which therefore have to face each other across the
        // ring.
        bool firstOuter = std::fabs(geometry::signedArea(first)) >= std::fabs(geometry::signedArea(second));
        std::span<const Vec2> o = firstOuter ? first : second;
        std::span<const Vec2> in = firstOuter ? second : first;
        size_t n = o.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            addTriangle(o[i], o[j], in[j], color);
            addTriangle(o[i], in[j], in[i], color);
        }
        if (aa) {
            // The inner rim fades to the opposite side, because the unpainted side of that edge is
            // the hole.
            bool outerCcw = geometry::signedArea(o) > 0;
            featherRim(o, outerCcw, color);
            featherRim(in, !outerCcw, color);
        }
        return;
    }
    fillLoop(first, color, aa);
    fillLoop(second, color, aa);
}

void DrawList::fillLoop(std::span<const Vec2> loop, Color color, bool aa) {
    if (color.a * alpha_ <= 0 || loop.size() < 3) return;
    // The loop may be a view of scratchLoop_ or of the stroke's outline, so the triangles need a
    // buffer of their own; featherRim likewise writes only to rimOffsets_.
    std::vector<uint32_t>& tris = scratchTriangles_;
    tris.clear();
    geometry::triangulate(loop, tris);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) addTriangle(loop[tris[i]], loop[tris[i + 1]], loop[tris[i + 2]], color);
    if (aa) featherRim(loop, geometry::signedArea(loop) > 0, color);
}

void DrawList::addPolygon(std::span<const Vec2> points, Color color, bool aa) { fillLoop(points, color, aa); }

void DrawList::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color, bool aa) {
    Vec2 pts[4] = {a, b, c, d};
    addPolygon(pts, color, aa);
}

void DrawList::addRect(const Rect& r, Color color, bool aa) {
    if (r.w <= 0 || r.h <= 0) return;
    if (!aa) {
        Vec2 a{r.x, r.y}, b{r.right(), r.y}, c{r.right(), r.bottom()}, d{r.x, r.bottom()};
        addTriangle(a, b, c, color);
        addTriangle(a, c, d, color);
        return;
    }
    addQuad({r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}, color, true);
}

void DrawList::addRectGradient(const Rect& r, Color top, Color bottom) {
    Vec2 a{r.x, r.y}, b{r.right(), r.y}, c{r.right(), r.bottom()}, d{r.x, r.bottom()};
    addTriangle({a, top}, {b, top}, {c, bottom});
    addTriangle({a, top}, {c, bottom}, {d, bottom});
}

void DrawList::addRoundedRect(const Rect& r, float radius, Color color, bool aa) {
    if (r.w <= 0 || r.h <= 0) return;
    geometry::roundedRect(r.center(), {r.w, r.h}, radius, 0, true, 0, scratchLoop_);
    fillLoop(scratchLoop_, color, aa);
}

void DrawList::addRoundedRectOutline(const Rect& r, float radius, float width, Color color) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    // The inset stops at half the shorter side, so the inner rectangle cannot turn inside out: a
    // 100 x 40 box with width 30 gets inset 20 and an inner size of 60 x 0.
    float inset = std::min(width, std::min(r.w, r.h) * 0.5f);
    geometry::roundedRect(r.center(), {r.w, r.h}, radius, 0, true, 8, scratchLoop_);
    geometry::roundedRect(r.center(), {r.w - 2 * inset, r.h - 2 * inset}, std::max(0.0f, radius - inset), 0, true, 8,
                          scratchInner_);
    fillPair(scratchLoop_, scratchInner_, color, true);
}

void DrawList::addCircle(Vec2 center, float radius, Color color, bool aa) {
    if (radius <= 0) return;
    geometry::ellipse(center, {radius, radius}, geometry::segmentsFor(radius), 0, scratchLoop_);
    fillLoop(scratchLoop_, color, aa);
}

void DrawList::addRing(Vec2 center, float radius, float width, Color color) {
    if (radius <= 0 || width <= 0) return;
    // One segment count, taken from the outer radius, serves both circles so that fillPair can
    // match them point by point. A width beyond the radius gives an inner radius of 0, which
    // paints a full disc.
    int n = geometry::segmentsFor(radius);
    float inner = std::max(0.0f, radius - width);
    geometry::ellipse(center, {radius, radius}, n, 0, scratchLoop_);
    geometry::ellipse(center, {inner, inner}, n, 0, scratchInner_);
    fillPair(scratchLoop_, scratchInner_, color, true);
}

void DrawList::addPolyline(std::span<const Vec2> points, float width, Color color, bool closed) {
    if (points.size() < 2 || width <= 0) return;
    // A closed line is a ring between two loops, half the width to either side of the path; an
    // open one is a single outline round the stroke.
    if (closed) {
        geometry::offsetPolyline(points, width * 0.5f, true, scratchLoop_, scratchInner_);
        fillPair(scratchLoop_, scratchInner_, color, true);
    } else {
        geometry::strokeOutline(points, width, stroke_);
        fillLoop(stroke_.outline, color, true);
    }
}

void DrawList::addText(const TextStyle& style, std::string_view text) {
    if (text.empty() || style.size <= 0) return;
    const Color color = fade(style.color);
    if (color.a <= 0) return;
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.first = static_cast<uint32_t>(textCount_);
    d.clipped = !clips_.empty();
    if (d.clipped) d.clip = clips_.back();
    // Slots grow only when this build needs more texts than any earlier one.
    if (textCount_ == texts_.size()) texts_.emplace_back();
    TextItem& slot = texts_[textCount_++];
    // Assigns just the style part, leaving the slot's string and its capacity in place. The faded
    // colour has to follow, since this line copies the unfaded one.
    static_cast<TextStyle&>(slot) = style;
    slot.color = color;
    slot.text.assign(text);
    items_.push_back(d);
}

void DrawList::addSprite(const Sprite& sprite, const Rect& r, Color tint, bool preserveAspect) {
    Vec2 size = sprite.size();
    if (size.x <= 0 || size.y <= 0 || r.w <= 0 || r.h <= 0) return;
    float sx = r.w / size.x, sy = r.h / size.y;
    // The smaller scale fits both directions: a 2 x 1 sprite in a 100 x 100 box has scales 50 and
    // 100, and uses 50 for both.
    if (preserveAspect) sx = sy = std::min(sx, sy);
    Vec2 mid = (sprite.min + sprite.max) * 0.5f;
    Vec2 c = r.center();
    // Local y up, screen y down.
    SpriteMapping map{{c.x - mid.x * sx, c.y + mid.y * sy}, {sx, 0}, {0, -sy}};
    paintSpriteMesh(*this, sprite, map, tint);
}

void DrawList::clearClipsAndAlpha() {
    clips_.clear();
    alphas_.clear();
    alpha_ = 1;
}

// Each entry is already cut by those beneath it, so the top alone is the effective clip and a pop
// restores the outer one.
void DrawList::pushClip(const Rect& r) { clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r)); }
void DrawList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}
void DrawList::pushAlpha(float alpha) {
    // Saves the product so far instead of dividing it out later, so even a fade of 0 can be
    // undone. Pushing 0.5 twice gives 0.25, and one pop returns to 0.5.
    alphas_.push_back(alpha_);
    alpha_ *= clamp01(alpha);
}
void DrawList::popAlpha() {
    if (alphas_.empty()) return;
    alpha_ = alphas_.back();
    alphas_.pop_back();
}

// ---- text metrics ----------------------------------------------------------------------------------------------

namespace {
TextMetrics::MeasureFn& measureFn() {
    static TextMetrics::MeasureFn fn;
    return fn;
}
// Counts code points by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Vec2 TextMetrics::measure(std::string_view text, float size, bool bold) {
    if (measureFn()) return measureFn()(text, size, bold);
    // Estimated from an average character width: 10 characters at size 20 measure 112 pixels, or
    // 124 in bold, by 24 high.
    return {static_cast<float>(utf8Length(text)) * size * (bold ? 0.62f : 0.56f), lineHeight(size)};
}

float TextMetrics::lineHeight(float size) { return std::ceil(size * 1.17f); }

std::vector<std::string> TextMetrics::wrap(std::string_view text, float size, bool bold, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes the end of the text, so empty text gives one empty line and "a\n" gives
    // "a" and an empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
            std::string trial = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word is never moved off an empty line, so one that is too wide stands alone and
            // overflows. A width of zero or less turns wrapping off, leaving only the breaks at
            // '\n'.
            if (!line.empty() && width > 0 && measure(trial, size, bold).x > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = trial;
            }
            if (sp == std::string_view::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

void TextMetrics::install(MeasureFn fn) { measureFn() = std::move(fn); }
void TextMetrics::uninstall() { measureFn() = nullptr; }

}  // namespace engine
