#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Geometry.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr float kFeather = 1.0f;      // pixels
constexpr float kTolerance = 0.25f;   // pixels an outline may move when thinned
constexpr int kAspectSteps = 64;      // cached x:y ratios per doubling: the rim's direction changes unseen within one
constexpr int kSizeSteps = 4;         // cached sizes per doubling (thinned for the larger end of each step)
constexpr size_t kMaxMeshes = 24;     // per sprite; a swell or squash sweeps a few sizes, not unboundedly many

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Marks the points of a closed loop (in pixels) that keep it within the tolerance (Douglas-Peucker on each half).
void markNeeded(const std::vector<Vec2>& q, std::vector<char>& keep) {
    const size_t n = q.size();
    if (n <= 4) {
        std::fill(keep.begin(), keep.end(), 1);
        return;
    }
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < n; ++i)
        if (float d = (q[i] - q[0]).lengthSquared(); d > best) {
            best = d;
            far = i;
        }
    keep[0] = keep[far] = 1;
    std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, n}};  // [from, to], to == n wraps to 0
    while (!spans.empty()) {
        auto [from, to] = spans.back();
        spans.pop_back();
        Vec2 a = q[from], b = q[to % n];
        size_t worst = 0;
        float dmax = 0;
        for (size_t i = from + 1; i < to; ++i)
            if (float d = distanceToSegment(q[i], a, b); d > dmax) {
                dmax = d;
                worst = i;
            }
        if (dmax > kTolerance) {
            keep[worst] = 1;
            spans.push_back({from, worst});
            spans.push_back({worst, to});
        }
    }
}

std::vector<Vec2> kept(const std::vector<Vec2>& loop, const std::vector<char>& keep) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < loop.size(); ++i)
        if (keep[i]) out.push_back(loop[i]);
    return out.size() >= 3 ? out : loop;
}

struct Builder {
    SpriteMesh& mesh;
    Vec2 scale;  // pixels per unit on each axis, before rotation

    Vec2 px(Vec2 p) const { return {p.x * scale.x, p.y * scale.y}; }
    uint32_t vertex(Vec2 local, Vec2 rim, float alpha) {
        mesh.vertices.push_back({local, rim, alpha});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // The loop's points as solid vertices; returns the first.
    uint32_t solidLoop(const std::vector<Vec2>& loop) {
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (Vec2 p : loop) vertex(p, {}, 1);
        return first;
    }

    // The soft rim outside a closed loop whose solid vertices start at `solid`, worked out in pixels along the
    // sprite's axes (the screen's, up to rotation and mirroring).
    void featherRim(const std::vector<Vec2>& loop, uint32_t solid, bool rightIsOutside) {
        const size_t n = loop.size();
        if (n < 2) return;
        std::vector<Vec2> q(n);
        for (size_t i = 0; i < n; ++i) q[i] = px(loop[i]);
        auto edgeNormal = [&](size_t i) {
            Vec2 d = (q[(i + 1) % n] - q[i]).normalized();
            Vec2 right{d.y, -d.x};
            return rightIsOutside ? right : -right;
        };
        const uint32_t outer = static_cast<uint32_t>(mesh.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = edgeNormal((i + n - 1) % n), b = edgeNormal(i);
            Vec2 m = (a + b).normalized();
            if (m.lengthSquared() == 0) m = b;
            float d = std::max(Vec2::dot(m, b), 0.35f);
            vertex(loop[i], m * (kFeather / d), 0);
        }
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            if ((q[j] - q[i]).lengthSquared() < 1e-8f) continue;
            auto si = solid + static_cast<uint32_t>(i), sj = solid + static_cast<uint32_t>(j);
            auto oi = outer + static_cast<uint32_t>(i), oj = outer + static_cast<uint32_t>(j);
            tri(si, sj, oj);
            tri(si, oj, oi);
        }
    }

    std::vector<Vec2> thinned(const std::vector<Vec2>& loop) {
        std::vector<Vec2> q(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) q[i] = px(loop[i]);
        std::vector<char> keep(loop.size(), 0);
        markNeeded(q, keep);
        return kept(loop, keep);
    }

    // As the draw list fills outlines: two loops of one length are a ring, painted as a strip between them.
    void fill(const std::vector<std::vector<Vec2>>& outlines) {
        if (outlines.size() == 2 && outlines[0].size() == outlines[1].size() && outlines[0].size() >= 3) {
            bool firstOuter =
                std::fabs(geometry::signedArea(outlines[0])) >= std::fabs(geometry::signedArea(outlines[1]));
            const auto& o0 = firstOuter ? outlines[0] : outlines[1];
            const auto& in0 = firstOuter ? outlines[1] : outlines[0];
            // Both loops keep the same points, so the strip still pairs them.
            std::vector<Vec2> qo(o0.size()), qi(in0.size());
            for (size_t i = 0; i < o0.size(); ++i) {
                qo[i] = px(o0[i]);
                qi[i] = px(in0[i]);
            }
            std::vector<char> keep(o0.size(), 0), keepIn(in0.size(), 0);
            markNeeded(qo, keep);
            markNeeded(qi, keepIn);
            for (size_t i = 0; i < keep.size(); ++i) keep[i] = keep[i] || keepIn[i];
            std::vector<Vec2> o = kept(o0, keep), in = kept(in0, keep);
            if (o.size() != in.size()) {
                o = o0;
                in = in0;
            }
            const size_t n = o.size();
            uint32_t so = solidLoop(o), si = solidLoop(in);
            for (size_t i = 0; i < n; ++i) {
                auto a = static_cast<uint32_t>(i), b = static_cast<uint32_t>((i + 1) % n);
                tri(so + a, so + b, si + b);
                tri(so + a, si + b, si + a);
            }
            bool outerCcw = geometry::signedArea(o) > 0;
            featherRim(o, so, outerCcw);
            featherRim(in, si, !outerCcw);
            return;
        }
        std::vector<uint32_t> tris;
        for (const auto& whole : outlines) {
            if (whole.size() < 3) continue;
            std::vector<Vec2> loop = thinned(whole);
            tris.clear();
            geometry::triangulate(loop, tris);
            uint32_t s = solidLoop(loop);
            for (size_t i = 0; i + 2 < tris.size(); i += 3) tri(s + tris[i], s + tris[i + 1], s + tris[i + 2]);
            featherRim(loop, s, geometry::signedArea(loop) > 0);
        }
    }
};

int stepOf(float v, int steps) { return static_cast<int>(std::ceil(std::log2(std::max(v, 1e-6f)) * steps - 1e-3f)); }

}  // namespace

bool SpriteMapping::orthogonal() const {
    float lx = axisX.length(), ly = axisY.length();
    if (!(lx > 1e-6f) || !(ly > 1e-6f)) return false;
    // A slant's shear turns the soft rim by a degree or two at most: a pixel-wide rim shows nothing of it.
    return std::fabs(Vec2::dot(axisX, axisY)) <= (projective ? 0.05f : 1e-3f) * lx * ly;
}

bool SpriteMapping::throughCorners(float r, const Vec2 q[4], SpriteMapping& out) {
    // The unit square onto the quadrilateral, then local units onto the unit square.
    const float x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
    const float sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const float dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const float det = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(det) > 1e-9f) || !(r > 0)) return false;
    const float g = (sx * dy2 - dx2 * sy) / det, hh = (dx1 * sy - sx * dy1) / det;
    const float a = x1 - x0 + g * x1, b = x3 - x0 + hh * x3, c = x0;
    const float d = y1 - y0 + g * y1, e = y3 - y0 + hh * y3, f = y0;
    // u = (x + r) / 2r, v = (y + r) / 2r; the denominator is scaled so its constant term is 1.
    const float k = 0.5f / r;
    const float w0 = g * 0.5f + hh * 0.5f + 1;  // at x = y = 0
    if (!(std::fabs(w0) > 1e-9f)) return false;
    SpriteMapping m;
    m.projective = true;
    m.h[0] = a * k / w0;
    m.h[1] = b * k / w0;
    m.h[2] = (a * 0.5f + b * 0.5f + c) / w0;
    m.h[3] = d * k / w0;
    m.h[4] = e * k / w0;
    m.h[5] = (d * 0.5f + e * 0.5f + f) / w0;
    m.h[6] = g * k / w0;
    m.h[7] = hh * k / w0;
    // Every corner in front (a positive denominator) and its axes: the linear part at the origin.
    for (int i = 0; i < 4; ++i) {
        float cx = (i == 1 || i == 2) ? r : -r, cy = i >= 2 ? r : -r;
        if (!(m.h[6] * cx + m.h[7] * cy + 1 > 1e-4f)) return false;
    }
    m.origin = {m.h[2], m.h[5]};
    m.axisX = {m.h[0] - m.h[2] * m.h[6], m.h[3] - m.h[5] * m.h[6]};
    m.axisY = {m.h[1] - m.h[2] * m.h[7], m.h[4] - m.h[5] * m.h[7]};
    float most = 0;
    for (int i = 0; i < 4; ++i) most = std::max(most, (q[(i + 1) % 4] - q[i]).length() * k);
    m.pixelScale = most;
    out = m;
    return true;
}

const SpriteMesh& spriteMesh(const Sprite& sprite, float sx, float sy) {
    const int aspectKey = static_cast<int>(std::lround(std::log2(std::max(sx / sy, 1e-6f)) * kAspectSteps));
    const int sizeKey = stepOf(sy, kSizeSteps);
    const int key = aspectKey * 4096 + sizeKey;
    auto& cache = sprite.meshes;
    for (auto& [k, m] : cache)
        if (k == key) return *m;
    if (cache.size() >= kMaxMeshes) cache.erase(cache.begin());
    auto mesh = std::make_shared<SpriteMesh>();
    // Built for the largest size of its step, so thinning never shows; the rim's normals follow the ratio.
    const float y = std::exp2(static_cast<float>(sizeKey) / kSizeSteps);
    const float x = y * std::exp2(static_cast<float>(aspectKey) / kAspectSteps);
    Builder b{*mesh, {x, y}};
    for (const SpritePart& part : sprite.parts()) {
        SpriteMesh::Part p;
        p.first = static_cast<uint32_t>(mesh->vertices.size());
        p.indexFirst = static_cast<uint32_t>(mesh->indices.size());
        b.fill(part.outlines);
        p.count = static_cast<uint32_t>(mesh->vertices.size()) - p.first;
        p.indexCount = static_cast<uint32_t>(mesh->indices.size()) - p.indexFirst;
        for (uint32_t i = p.indexFirst; i < p.indexFirst + p.indexCount; ++i) mesh->indices[i] -= p.first;
        p.color = part.color;
        mesh->parts.push_back(p);
    }
    cache.emplace_back(key, mesh);
    return *mesh;
}

void paintSpriteMesh(DrawList& list, const Sprite& sprite, const SpriteMapping& map, Color tint) {
    float sx = map.axisX.length(), sy = map.axisY.length();
    // Thinned for the nearest part of a slanted sprite, so no part shows it.
    float grow = map.projective && sx > 0 && sy > 0 ? std::max(1.0f, map.pixelScale / std::max(sx, sy)) : 1.0f;
    const SpriteMesh& mesh = spriteMesh(sprite, sx * grow, sy * grow);
    // The rim's pixel offsets turn with the sprite: its axes, scaled to unit length.
    Vec2 rimX = map.axisX * (1.0f / sx), rimY = map.axisY * (1.0f / sy);
    for (const SpriteMesh::Part& part : mesh.parts) {
        Color c = part.color * tint;
        if (c.a <= 0) continue;
        list.addMesh(std::span<const MeshVertex>(mesh.vertices.data() + part.first, part.count),
                     std::span<const uint32_t>(mesh.indices.data() + part.indexFirst, part.indexCount), map, rimX,
                     rimY, c);
    }
    for (const SpriteText& t : sprite.texts) addSpriteText(list, t, map.apply(t.center), tint, sy);
}

}  // namespace engine
