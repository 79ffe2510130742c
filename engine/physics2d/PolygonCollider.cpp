/*
 * Turns an outline into Box2D polygons: a small convex one goes to the ShapeBuilder whole,
 * anything else is turned counter-clockwise and cut into triangles by ear clipping. The helpers
 * rest on the sign of one cross product, so winding matters throughout. Outlines that can't be
 * built are reported through the builder's fail().
 */
#include "engine/physics2d/PolygonCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero on a line: (0,0), (1,0),
// (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a * 0.5f;
}

// Accepts either winding, as the turns need only agree with each other. Nearly straight corners
// have no say, so extra points along an edge don't spoil convexity.
bool isConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        int s = c > 1e-9f ? 1 : c < -1e-9f ? -1 : 0;
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner touching a
// candidate ear also blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple outline into triangles (counter-clockwise input).
bool triangulate(std::vector<Vec2> poly, std::vector<std::array<Vec2, 3>>& out) {
    // Each round cuts off one corner, so five points take two rounds plus the final triangle.
    while (poly.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < poly.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping: with 5
            // points, i = 0 gives ip = 4.
            size_t ip = (i + poly.size() - 1) % poly.size(), in = (i + 1) % poly.size();
            Vec2 a = poly[ip], b = poly[i], c = poly[in];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < poly.size() && empty; ++j)
                if (j != ip && j != i && j != in && insideTriangle(poly[j], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
            // The erase shifted the indices, so the search starts over on the smaller outline.
            break;
        }
        if (!clipped) return false;  // self-crossing or degenerate outline
    }
    // A flat remainder adds no triangle and still counts as success.
    if (poly.size() == 3 && cross(poly[0], poly[1], poly[2]) > 0) out.push_back({poly[0], poly[1], poly[2]});
    return true;
}

}  // namespace

void PolygonCollider::describe(ClassBuilder<PolygonCollider>& c) {
    c.base<Collider2D>();
    c.property("points", &PolygonCollider::points, &PolygonCollider::setPoints);
}

void PolygonCollider::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    shapeChanged();
}

void PolygonCollider::buildShapes(ShapeBuilder& b) const {
    if (points_.size() < 3) {
        b.fail("needs at least 3 points");
        return;
    }
    std::vector<Vec2> pts;
    pts.reserve(points_.size());
    for (Vec2 p : points_) pts.push_back(p + offset());
    if (pts.size() <= b2_maxPolygonVertices && isConvex(pts)) {
        b.addPolygon(pts.data(), static_cast<int>(pts.size()));
        return;
    }
    // triangulate() takes left turns for convex corners; a clockwise outline would offer it the
    // wrong ones.
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    std::vector<std::array<Vec2, 3>> tris;
    // Triangles gather in tris first, so a failure halfway hands none of them to the builder.
    if (!triangulate(pts, tris)) {
        b.fail("outline crosses itself");
        return;
    }
    for (auto& t : tris) b.addPolygon(t.data(), 3);
}

}  // namespace engine
