/*
 * Reads sprites from JSON and paints them as filled outlines and text. Reading checks each shape
 * and stores it as a SpriteShape; turning those into coloured outlines is put off until parts() is
 * first called, which happens while loading only if the sprite gives no size and its bounds must
 * be measured. Painting maps the outlines to the screen through a caller's function and tints
 * them. Parts are painted in list order, so later shapes cover earlier ones, and the texts come
 * after all of them.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Geometry.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 64;

// Writes `out` only on success, so a caller's default survives a malformed value.
bool readVec2(const Json& j, Vec2& out) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}

// Reads the values of one shape. A bad value is reported under its key and replaced by the
// fallback, so reading goes on and one load can report several mistakes; fromJson rejects the
// sprite at the end.
struct ShapeReader {
    const Json& s;
    ReadContext& ctx;

    // One lookup a key: every sprite of a scene is read at its load.
    const Json* find(const char* key) const {
        auto it = s.find(key);
        return it == s.end() ? nullptr : &*it;
    }
    bool has(const char* key) const { return find(key) != nullptr; }
    // An absent key is an error only when `required` is set, but a value of the wrong type is
    // always one.
    float number(const char* key, float fallback, bool required = false) {
        const Json* j = find(key);
        if (!j) {
            if (required) {
                ScopedPath sp(ctx, key);
                ctx.error("missing number");
            }
            return fallback;
        }
        if (!j->is_number()) {
            ScopedPath sp(ctx, key);
            ctx.error("expected a number, got " + brief(*j));
            return fallback;
        }
        return j->get<float>();
    }
    Vec2 vec2(const char* key, Vec2 fallback, bool required = false) {
        const Json* j = find(key);
        if (!j) {
            if (required) {
                ScopedPath sp(ctx, key);
                ctx.error("missing [x, y]");
            }
            return fallback;
        }
        Vec2 v;
        if (!readVec2(*j, v)) {
            ScopedPath sp(ctx, key);
            ctx.error("expected [x, y], got " + brief(*j));
            return fallback;
        }
        return v;
    }
    // Returns true only when the key is present and readable. An absent key is no error and leaves
    // `out` alone, so callers set their default colour beforehand.
    bool color(const char* key, Color& out) {
        const Json* j = find(key);
        if (!j) return false;
        if (!readColor(out, *j)) {
            ScopedPath sp(ctx, key);
            ctx.error("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]), got " + brief(*j));
            return false;
        }
        return true;
    }
    // The key is mandatory here. One malformed point discards the whole list, so callers see
    // either all the points or none.
    std::vector<Vec2> points(const char* key) {
        std::vector<Vec2> out;
        ScopedPath sp(ctx, key);
        const Json* j = find(key);
        if (!j || !j->is_array()) {
            ctx.error("expected an array of [x, y] points");
            return out;
        }
        out.reserve(j->size());
        for (const Json& p : *j) {
            Vec2 v;
            if (!readVec2(p, v)) {
                ctx.error("expected [x, y], got " + brief(p));
                return {};
            }
            out.push_back(v);
        }
        return out;
    }
};

void addPart(std::vector<SpritePart>& sp, std::vector<std::vector<Vec2>> outlines, Color c) {
    bool any = false;
    // One outline with at least 3 points is enough to keep the part, and shorter ones beside it
    // stay in. If none has that many, no part is made.
    for (auto& o : outlines) any = any || o.size() >= 3;
    if (any) sp.push_back({std::move(outlines), c});
}

void addStroke(std::vector<SpritePart>& sp, const std::vector<Vec2>& pts, float width, Color c, bool closed) {
    if (pts.size() < 2 || width <= 0) return;
    // A closed line becomes two rings in a single part, each half the width away from the path:
    // width 0.1 puts them 0.05 to either side. An open line is a single outline around the whole
    // stroke.
    if (closed) {
        std::vector<Vec2> l, r;
        geometry::offsetPolyline(pts, width * 0.5f, true, l, r);
        addPart(sp, {l, r}, c);
    } else {
        addPart(sp, {geometry::strokeOutline(pts, width)}, c);
    }
}

// The fill and outline of a filled shape.
void readFilled(SpriteShape& sh, ShapeReader& r) {
    sh.fill = {1, 1, 1, 1};
    // "fill" wins; "color" is looked at only when "fill" is absent or unreadable.
    sh.hasFill = r.color("fill", sh.fill) || r.color("color", sh.fill);
    // An "outline" key, even an unreadable one, turns this white default off.
    if (!sh.hasFill && !r.has("outline")) sh.hasFill = true;  // a bare shape is white
    sh.outline = {0, 0, 0, 1};
    sh.hasOutline = r.color("outline", sh.outline);
    sh.width = r.number("outlineWidth", 0.04f);
}

// A filled shape given as a function of its inset (so an outline is the full shape under the inset fill).
template <class MakeFn>
void addFilled(std::vector<SpritePart>& sp, const SpriteShape& sh, MakeFn make) {
    // Order matters: the full shape goes down in the outline colour and the smaller fill covers
    // its middle. A circle of radius 0.5 with width 0.04 becomes a disc of 0.5 under one of 0.46.
    // A translucent fill therefore shows the outline colour through it.
    if (sh.hasOutline && sh.width > 0) addPart(sp, {make(0.0f)}, sh.outline);
    if (sh.hasFill) addPart(sp, {make(sh.hasOutline ? sh.width : 0.0f)}, sh.fill);
}

// Offsets and line widths are multiples of `s`, so the face scales as a whole around `c`. The mood
// picks the eyes first and then, separately, the mouth; a mood with no branch of its own gets open
// eyes, the wide mouth and the blush.
void addFace(std::vector<SpritePart>& sp, Vec2 c, float s, const std::string& mood, Color ink) {
    Vec2 eyeL{c.x - 0.2f * s, c.y + 0.08f * s}, eyeR{c.x + 0.2f * s, c.y + 0.08f * s};
    float eyeR0 = 0.075f * s;
    if (mood == "sleepy") {
        for (Vec2 e : {eyeL, eyeR})
            addStroke(sp, geometry::arcPoints(e + Vec2{0, 0.03f * s}, eyeR0, 200, 340, 10), 0.035f * s, ink, false);
    } else {
        for (Vec2 e : {eyeL, eyeR}) {
            addPart(sp, {geometry::ellipse(e, {eyeR0, eyeR0 * 1.15f}, 32)}, ink);
            // The highlight is added after the eye so that it lies on top. It keeps its own white
            // whatever the ink colour.
            addPart(sp, {geometry::ellipse(e + Vec2{0.025f * s, 0.03f * s}, {eyeR0 * 0.35f, eyeR0 * 0.35f}, 16)},
                    Color{1, 1, 1, 0.95f});
        }
    }
    if (mood == "surprised") {
        addPart(sp, {geometry::ellipse({c.x, c.y - 0.17f * s}, {0.07f * s, 0.09f * s}, 24)}, ink);
    } else if (mood == "calm" || mood == "sleepy") {
        addStroke(sp, geometry::arcPoints({c.x, c.y - 0.02f * s}, 0.13f * s, 235, 305, 12), 0.04f * s, ink, false);
    } else {
        addStroke(sp, geometry::arcPoints({c.x, c.y - 0.0f * s}, 0.17f * s, 210, 330, 16), 0.045f * s, ink, false);
        Color blush{1.0f, 0.45f, 0.5f, 0.45f};
        addPart(sp, {geometry::ellipse({c.x - 0.32f * s, c.y - 0.08f * s}, {0.07f * s, 0.045f * s}, 20)}, blush);
        addPart(sp, {geometry::ellipse({c.x + 0.32f * s, c.y - 0.08f * s}, {0.07f * s, 0.045f * s}, 20)}, blush);
    }
}

void outline(std::vector<SpritePart>& sp, const SpriteShape& sh) {
    using Kind = SpriteShape::Kind;
    switch (sh.kind) {
    case Kind::Circle:
        addFilled(sp, sh, [&](float in) {
            // An inset larger than the radius stops at zero instead of turning negative.
            float k = std::max(sh.radius - in, 0.0f);
            return geometry::ellipse(sh.center, {k, k}, kCircleSegments);
        });
        break;
    case Kind::Ellipse:
        addFilled(sp, sh, [&](float in) {
            return geometry::ellipse(sh.center, {std::max(sh.extent.x - in, 0.0f), std::max(sh.extent.y - in, 0.0f)},
                                     kCircleSegments, sh.rotation);
        });
        break;
    case Kind::Box:
        addFilled(sp, sh, [&](float in) {
            // A box's extent is its full width and height, so the inset counts twice there, once
            // for each side, but once for the corner radius. Size 1 x 1 with radius 0.2 and inset
            // 0.04 gives 0.92 x 0.92 with radius 0.16.
            return geometry::roundedRect(sh.center,
                                         {std::max(sh.extent.x - 2 * in, 0.0f), std::max(sh.extent.y - 2 * in, 0.0f)},
                                         std::max(sh.radius - in, 0.0f), sh.rotation, true, 10);
        });
        break;
    case Kind::Polygon:
        // A polygon is not inset. Its outline is a closed stroke along the edge, added after the
        // fill, so half of the width lies inside and covers the fill.
        addPart(sp, {sh.points}, sh.fill);
        if (sh.hasOutline) addStroke(sp, sh.points, sh.width, sh.outline, true);
        break;
    case Kind::Arc: {
        // One segment for each 6 degrees, but at least 4: a sweep of 180 gives 30, while a sweep
        // of 10 gives 1 and is raised to 4. A sweep of 360 or more is stroked as a closed ring.
        int seg = std::max(4, static_cast<int>(std::fabs(sh.to - sh.from) / 6.0f));
        addStroke(sp, geometry::arcPoints(sh.center, sh.radius, sh.from, sh.to, seg), sh.width, sh.fill,
                  std::fabs(sh.to - sh.from) >= 360.0f);
        break;
    }
    case Kind::Stroke:
        addStroke(sp, sh.points, sh.width, sh.fill, sh.closed);
        break;
    case Kind::Face:
        addFace(sp, sh.center, sh.size, sh.mood, sh.fill);
        break;
    }
}

}  // namespace

// The first call turns the checked shapes into parts and empties shapes_, so later calls return
// the finished list. It changes the sprite although it is const, so two threads must not make the
// first call at once.
const std::vector<SpritePart>& Sprite::parts() const {
    if (!shapes_.empty()) {
        for (const SpriteShape& sh : shapes_) outline(parts_, sh);
        shapes_ = {};
    }
    return parts_;
}

// Returns null once `ctx` holds an error. Problems inside a shape skip just that shape and the
// loop carries on, so the remaining shapes are checked and reported as well.
std::shared_ptr<Sprite> Sprite::fromJson(const Json& data, ReadContext& ctx) {
    auto sp = std::make_shared<Sprite>();
    if (!data.is_object()) {
        ctx.error("a sprite is an object with \"shapes\"");
        return nullptr;
    }
    if (!data.contains("shapes") || !data["shapes"].is_array()) {
        ScopedPath p(ctx, "shapes");
        ctx.error("expected an array of shapes");
        return nullptr;
    }
    using Kind = SpriteShape::Kind;
    const Json& shapes = data["shapes"];
    std::vector<SpriteShape>& checked = sp->shapes_;
    checked.reserve(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        ScopedPath p(ctx, "shapes[" + std::to_string(i) + "]");
        const Json& s = shapes[i];
        auto typeIt = s.find("type");
        if (!s.is_object() || typeIt == s.end() || !typeIt->is_string()) {
            ctx.error("a shape needs a \"type\"");
            continue;
        }
        ShapeReader r{s, ctx};
        SpriteShape sh;
        const std::string& type = typeIt->get_ref<const std::string&>();
        if (type == "circle") {
            sh.kind = Kind::Circle;
            sh.center = r.vec2("center", {});
            sh.radius = r.number("radius", 0.5f);
            readFilled(sh, r);
        } else if (type == "ellipse") {
            sh.kind = Kind::Ellipse;
            sh.center = r.vec2("center", {});
            // `extent` holds the two radii here, but the full width and height for a box.
            sh.extent = r.vec2("radii", {0.5f, 0.3f}, true);
            sh.rotation = r.number("rotation", 0);
            readFilled(sh, r);
        } else if (type == "box") {
            sh.kind = Kind::Box;
            sh.center = r.vec2("center", {});
            sh.extent = r.vec2("size", {1, 1}, true);
            sh.radius = r.number("radius", 0);
            sh.rotation = r.number("rotation", 0);
            readFilled(sh, r);
        } else if (type == "polygon") {
            sh.kind = Kind::Polygon;
            sh.points = r.points("points");
            // A list that could not be read comes back empty and is stopped here too.
            if (sh.points.size() < 3) {
                ctx.error("a polygon needs at least 3 points");
                continue;
            }
            sh.fill = {1, 1, 1, 1};
            if (!r.color("fill", sh.fill)) r.color("color", sh.fill);
            sh.hasOutline = r.color("outline", sh.outline);
            if (sh.hasOutline) sh.width = r.number("outlineWidth", 0.04f);
        } else if (type == "arc") {
            sh.kind = Kind::Arc;
            // Arcs, strokes and faces keep their single colour in `fill`, which is where outline()
            // takes it from.
            sh.fill = {0, 0, 0, 1};
            r.color("color", sh.fill);
            sh.radius = r.number("radius", 0.5f);
            sh.from = r.number("from", 0);
            sh.to = r.number("to", 180);
            sh.center = r.vec2("center", {});
            sh.width = r.number("width", 0.05f);
        } else if (type == "stroke") {
            sh.kind = Kind::Stroke;
            sh.fill = {0, 0, 0, 1};
            r.color("color", sh.fill);
            sh.points = r.points("points");
            sh.closed = s.value("closed", false);
            sh.width = r.number("width", 0.05f);
        } else if (type == "face") {
            sh.kind = Kind::Face;
            sh.fill = {0.22f, 0.13f, 0.1f, 1};
            r.color("color", sh.fill);
            sh.mood = s.value("mood", std::string("happy"));
            // The mood is stored anyway, but the recorded error makes the load fail below.
            if (sh.mood != "happy" && sh.mood != "calm" && sh.mood != "surprised" && sh.mood != "sleepy") {
                ScopedPath mp(ctx, "mood");
                ctx.error("unknown mood '" + sh.mood + "' (happy, calm, surprised, sleepy)");
            }
            sh.center = r.vec2("center", {});
            sh.size = r.number("size", 1.0f);
        } else if (type == "text") {
            SpriteText t;
            if (!s.contains("text") || !s["text"].is_string()) {
                ctx.error("a text shape needs \"text\"");
                continue;
            }
            t.text = s["text"].get<std::string>();
            t.center = r.vec2("center", {});
            t.size = r.number("size", 0.3f);
            t.color = Color{0, 0, 0, 1};
            r.color("color", t.color);
            t.bold = s.value("bold", true);
            // Texts go to their own list, so they are painted above all shapes wherever they stand
            // in the array.
            sp->texts.push_back(std::move(t));
            continue;
        } else {
            ScopedPath tp(ctx, "type");
            ctx.error("unknown shape type '" + type +
                      "' (circle, ellipse, box, polygon, arc, stroke, face, text)");
            continue;
        }
        checked.push_back(std::move(sh));
    }
    // Must come before the bounds, so that no outlines are built from fallback values.
    if (ctx.failed()) return nullptr;
    if (data.contains("size")) {
        // The bounds are given: the outlines can wait for the first draw.
        Vec2 size;
        if (!readVec2(data["size"], size) || size.x <= 0 || size.y <= 0) {
            ScopedPath p(ctx, "size");
            ctx.error("expected a positive [w, h], got " + brief(data["size"]));
            return nullptr;
        }
        // The given size is centred on the origin: [2, 1] becomes (-1, -0.5) to (1, 0.5). The
        // shapes are not compared with it.
        sp->min = size * -0.5f;
        sp->max = size * 0.5f;
        return sp;
    }
    // Bounds: the shapes' extent.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // Calling parts() here builds the outlines at load time, since they are what is measured.
    for (auto& part : sp->parts())
        for (auto& o : part.outlines)
            for (Vec2 p : o) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
    for (auto& t : sp->texts) {
        // A text counts as a square of side `size` around its centre, whatever its length: size
        // 0.3 at the origin covers -0.15 to 0.15 on both axes.
        lo = {std::min(lo.x, t.center.x - t.size * 0.5f), std::min(lo.y, t.center.y - t.size * 0.5f)};
        hi = {std::max(hi.x, t.center.x + t.size * 0.5f), std::max(hi.y, t.center.y + t.size * 0.5f)};
    }
    // Still inverted means nothing was measured, as with an empty shapes array; the bounds then
    // collapse to a point at the origin.
    if (lo.x > hi.x) lo = hi = Vec2{};
    sp->min = lo;
    sp->max = hi;
    return sp;
}

std::shared_ptr<Sprite> Sprite::loadAsset(const std::string& path, const Json& data, ReadContext& ctx) {
    auto sp = fromJson(data, ctx);
    if (sp) sp->path = path;
    return sp;
}

void paintSprite(DrawList& list, const Sprite& sprite, const std::function<Vec2(Vec2)>& toScreen, Color tint,
                 float pixelsPerUnit) {
    // Shared by all parts of the sprite, so the point buffers can be reused; each is cleared
    // before it is filled.
    std::vector<std::vector<Vec2>> screen;
    for (const SpritePart& part : sprite.parts()) {
        Color c = part.color * tint;
        // A part made fully transparent by its own alpha or by the tint is skipped before its
        // points are mapped.
        if (c.a <= 0) continue;
        screen.resize(part.outlines.size());
        for (size_t k = 0; k < part.outlines.size(); ++k) {
            screen[k].clear();
            for (Vec2 p : part.outlines[k]) screen[k].push_back(toScreen(p));
        }
        list.fillOutlines(screen, c, true);
    }
    for (const SpriteText& t : sprite.texts) addSpriteText(list, t, toScreen(t.center), tint, pixelsPerUnit);
}

void addSpriteText(DrawList& list, const SpriteText& t, Vec2 at, Color tint, float pixelsPerUnit) {
    TextItem item;
    item.text = t.text;
    // The box has no size and serves as an anchor: with centre and middle alignment the text is
    // placed around `at`.
    item.box = {at.x, at.y, 0, 0};
    item.size = t.size * pixelsPerUnit;
    item.color = t.color * tint;
    item.align = TextAlign::Center;
    item.valign = TextVAlign::Middle;
    item.bold = t.bold;
    // Size is in pixels by now: 0.3 units at 100 pixels per unit is 30. Text smaller than one
    // pixel is left out.
    if (item.size >= 1) list.addText(std::move(item));
}

}  // namespace engine
