/*
 * Builds and measures 2D outlines as plain point lists: area and convexity tests, triangulation to
 * indices, ellipses, rounded rectangles, arcs and stroke outlines. Triangulation picks a fan or
 * ear clipping through the convexity test, and takes its winding from the signed area. Stroking
 * removes repeated points, offsets the path to both sides, then joins the sides into one loop. No
 * state is kept between calls; the overloads that return a vector forward to those that fill a
 * caller's buffer.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {

// Shoelace sum in double, so large coordinates lose less when products cancel. The square
// (0,0),(1,0),(1,1),(0,1) sums to 2 and gives 1; an empty loop gives 0.
float signedArea(std::span<const Vec2> loop) {
    double a = 0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        const Vec2& p = loop[i];
        const Vec2& q = loop[(i + 1) % n];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

// Twice the signed area of triangle o, a, b: positive when b lies left of the ray from o to a, in
// a y-up frame.
static float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool isConvex(std::span<const Vec2> loop) {
    size_t n = loop.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = cross(loop[i], loop[(i + 1) % n], loop[(i + 2) % n]);
        // Nearly straight corners have no reliable turn direction, so they don't vote.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Appends to `out` without clearing it; indices count from 0 within `loop`, so a caller batching
// several outlines must add its own base.
void triangulate(std::span<const Vec2> loop, std::vector<uint32_t>& out) {
    size_t n = loop.size();
    if (n < 3) return;
    if (isConvex(loop)) {
        // Five points give (0,1,2), (0,2,3), (0,3,4).
        for (uint32_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {0u, i, i + 1});
        return;
    }
    // Ear clipping on a working index list.
    std::vector<uint32_t> idx(n);
    for (uint32_t i = 0; i < n; ++i) idx[i] = i;
    // Multiplying by this makes a convex corner's cross product positive for either winding.
    float orient = signedArea(loop) > 0 ? 1.0f : -1.0f;
    auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        float d1 = cross(a, b, p) * orient, d2 = cross(b, c, p) * orient, d3 = cross(c, a, p) * orient;
        // A point on an edge counts as inside, so an ear touching another vertex is refused.
        return d1 >= 0 && d2 >= 0 && d3 >= 0;
    };
    size_t guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            Vec2 a = loop[idx[ip]], b = loop[idx[i]], c = loop[idx[in]];
            if (cross(a, b, c) * orient <= 1e-12f) continue;  // reflex or flat
            bool ear = true;
            for (size_t k = 0; k < idx.size() && ear; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vec2 p = loop[idx[k]];
                // Repeated coordinates would sit on the triangle's own corner and block a valid
                // ear through the inclusive test.
                if (p == a || p == b || p == c) continue;
                if (inside(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            // Erasing shifts the later positions, so the scan stops here and restarts on the
            // shorter list.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Degenerate outline: drop a flat vertex so the rest still paints.
            bool dropped = false;
            for (size_t i = 0; i < idx.size(); ++i) {
                size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
                // A flat vertex spans no area, so it goes without emitting a triangle.
                if (std::fabs(cross(loop[idx[ip]], loop[idx[i]], loop[idx[in]])) <= 1e-12f) {
                    idx.erase(idx.begin() + static_cast<long>(i));
                    dropped = true;
                    break;
                }
            }
            // Neither an ear nor a flat vertex is left: stop, keeping the triangles already
            // written.
            if (!dropped) break;
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
}

// Radius 10 gives 9 + 8 = 17 segments; radius 0 is raised to 12, and large radii stop at 128.
int segmentsFor(float r) { return std::clamp(static_cast<int>(std::ceil(r * 0.9f)) + 8, 12, 128); }

std::vector<Vec2> ellipse(Vec2 c, Vec2 radii, int segments, float rotationDeg) {
    std::vector<Vec2> out;
    ellipse(c, radii, segments, rotationDeg, out);
    return out;
}

void ellipse(Vec2 c, Vec2 radii, int segments, float rotationDeg, std::vector<Vec2>& out) {
    segments = std::max(segments, 3);
    out.clear();
    out.reserve(static_cast<size_t>(segments));
    float cr = std::cos(rotationDeg * kDeg2Rad), sr = std::sin(rotationDeg * kDeg2Rad);
    for (int i = 0; i < segments; ++i) {
        // i stays below `segments`, so the first point isn't repeated at the end: 4 segments give
        // 0, 90, 180 and 270 degrees.
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p{std::cos(a) * radii.x, std::sin(a) * radii.y};
        out.push_back({c.x + p.x * cr - p.y * sr, c.y + p.x * sr + p.y * cr});
    }
}

std::vector<Vec2> roundedRect(Vec2 c, Vec2 size, float radius, float rotationDeg, bool ccw, int cornerSegments) {
    std::vector<Vec2> out;
    roundedRect(c, size, radius, rotationDeg, ccw, cornerSegments, out);
    return out;
}

void roundedRect(Vec2 c, Vec2 size, float radius, float rotationDeg, bool ccw, int cornerSegments,
                 std::vector<Vec2>& pts) {
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // A radius beyond half the shorter side would make the corner arcs overlap. The size must not
    // be negative, as std::clamp needs ordered bounds.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    pts.clear();
    if (radius <= 1e-6f) {
        pts.insert(pts.end(), {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}});
    } else {
        // Without an explicit count, radius 20 gives 10 + 3 = 13 steps per corner.
        int seg = cornerSegments > 0 ? cornerSegments : std::clamp(static_cast<int>(radius * 0.5f) + 3, 3, 24);
        // Corners counter-clockwise (y up): bottom right, top right, top left, bottom left.
        Vec2 centers[4] = {{hw - radius, -hh + radius}, {hw - radius, hh - radius}, {-hw + radius, hh - radius},
                           {-hw + radius, -hh + radius}};
        float starts[4] = {-90, 0, 90, 180};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= seg; ++i) {
                // Both ends of the quarter turn are included, so a corner has seg + 1 points; the
                // straight sides come from joining one corner's last point to the next one's
                // first.
                float a = (starts[k] + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kDeg2Rad;
                pts.push_back(centers[k] + Vec2{std::cos(a) * radius, std::sin(a) * radius});
            }
    }
    float cr = std::cos(rotationDeg * kDeg2Rad), sr = std::sin(rotationDeg * kDeg2Rad);
    for (auto& p : pts) p = {c.x + p.x * cr - p.y * sr, c.y + p.x * sr + p.y * cr};
    // The points were built counter-clockwise, so reversing them is enough for the other winding.
    if (!ccw) std::reverse(pts.begin(), pts.end());
}

// Includes both end angles, giving segments + 1 points: 0 to 90 in 2 segments yields 0, 45, 90. A
// smaller `toDeg` sweeps backwards.
std::vector<Vec2> arcPoints(Vec2 c, float r, float fromDeg, float toDeg, int segments) {
    segments = std::max(segments, 1);
    std::vector<Vec2> out;
    for (int i = 0; i <= segments; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

// Gives one left and one right point per input point, or none for fewer than two. The input must
// not view either output, since both are cleared first.
void offsetPolyline(std::span<const Vec2> pts, float hw, bool closed, std::vector<Vec2>& left,
                    std::vector<Vec2>& right) {
    size_t n = pts.size();
    left.clear();
    right.clear();
    if (n < 2) return;
    auto normalOf = [&](size_t i, size_t j) {
        Vec2 d = (pts[j] - pts[i]).normalized();
        return Vec2{-d.y, d.x};
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 nPrev, nNext;
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        if (hasPrev) nPrev = normalOf((i + n - 1) % n, i);
        if (hasNext) nNext = normalOf(i, (i + 1) % n);
        // An open path's end has one segment, whose normal serves for both sides.
        if (!hasPrev) nPrev = nNext;
        if (!hasNext) nNext = nPrev;
        Vec2 m = (nPrev + nNext).normalized();
        if (m.lengthSquared() == 0) m = nNext;
        // d is the cosine of half the turn, so hw / d keeps the edges hw from the path: a
        // right-angle turn gives about 1.41 hw. The 0.3 floor limits spikes to about 3.33 hw.
        float d = std::max(Vec2::dot(m, nNext), 0.3f);
        left.push_back(pts[i] + m * (hw / d));
        right.push_back(pts[i] - m * (hw / d));
    }
}

std::vector<Vec2> strokeOutline(std::span<const Vec2> pts, float width) {
    StrokeBuffers b;
    strokeOutline(pts, width, b);
    return std::move(b.outline);
}

void strokeOutline(std::span<const Vec2> pts, float width, StrokeBuffers& b) {
    // Drop repeated points: they have no direction.
    b.clean.clear();
    b.outline.clear();
    for (const Vec2& p : pts)
        if (b.clean.empty() || (p - b.clean.back()).lengthSquared() > 1e-10f) b.clean.push_back(p);
    if (b.clean.size() < 2) return;
    offsetPolyline(b.clean, width * 0.5f, false, b.left, b.right);
    b.outline.assign(b.left.begin(), b.left.end());
    // Going out along the left and back along the right closes the loop: (0,0) to (10,0) at width
    // 2 gives (0,1), (10,1), (10,-1), (0,-1).
    b.outline.insert(b.outline.end(), b.right.rbegin(), b.right.rend());
}

}  // namespace engine::geometry
