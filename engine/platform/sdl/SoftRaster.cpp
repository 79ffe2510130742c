/*
 * Fills triangles, convex polygons, rectangles and coverage bitmaps into a 32-bit pixel buffer,
 * writing only inside the marked tiles of a TileMask. The mask has an order of use: resize, mark
 * tiles, then finish, which turns the marks into a summed table and into the pixel runs that the
 * fillers clip against. fillTriangle and convexFill share one edge formula and one rounding rule,
 * so shapes that meet along an edge cover each pixel there once. Pixels with alpha 0 are left
 * alone, those with 255 are overwritten, and the rest are blended over what is there.
 */
#include "engine/platform/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// Negative sizes become zero. Tile counts round up, so a partial tile at the right or bottom still
// counts: were kTile 32, a width of 100 would give (100 + 31) / 32 = 4 columns. All marks and runs
// are dropped.
void TileMask::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    marked_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
    rowRuns_.assign(static_cast<size_t>(rows_), {});
}

// Only the marks are reset; runs and sums keep describing the earlier marks until finish runs
// again.
void TileMask::clear() { std::fill(marked_.begin(), marked_.end(), 0); }

// Must follow the last mark and come before anything is drawn through the mask. Returns false when
// no tile is marked.
bool TileMask::finish() {
    const size_t w = static_cast<size_t>(cols_) + 1;
    // One spare row and column of zeros spares the first tiles a special case. Each entry counts
    // the marks above and to the left, its own tile included: a marked tile with 3 above, 2 to the
    // left and 1 in the overlap gets 1 + 3 + 2 - 1 = 5. The count in any block then takes four
    // lookups.
    sums_.assign(w * (static_cast<size_t>(rows_) + 1), 0);
    for (int ty = 0; ty < rows_; ++ty)
        for (int tx = 0; tx < cols_; ++tx)
            sums_[(static_cast<size_t>(ty) + 1) * w + static_cast<size_t>(tx) + 1] =
                (marked(tx, ty) ? 1 : 0) + sums_[static_cast<size_t>(ty) * w + static_cast<size_t>(tx) + 1] +
                sums_[(static_cast<size_t>(ty) + 1) * w + static_cast<size_t>(tx)] -
                sums_[static_cast<size_t>(ty) * w + static_cast<size_t>(tx)];
    bool any = false;
    for (int ty = 0; ty < rows_; ++ty) {
        auto& runs = rowRuns_[static_cast<size_t>(ty)];
        runs.clear();
        for (int tx = 0; tx < cols_;) {
            if (!marked(tx, ty)) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols_ && marked(end, ty)) ++end;
            // Runs are in pixels with an exclusive end, cut at the width because the last tile may
            // stick out. With tiles of 32 and a width of 100, marks 1 1 0 1 give {0, 64} and {96,
            // 100}.
            runs.push_back({tx * kTile, std::min(width_, end * kTile)});
            tx = end;
        }
        any = any || !runs.empty();
    }
    return any;
}

// Joins runs with the same left and right ends in neighbouring tile rows into taller rectangles
// that do not overlap. It reads the runs, so it reflects the marks as of the last finish.
std::vector<PixelRect> TileMask::rectangles() const {
    std::vector<PixelRect> out;
    std::vector<size_t> open, next;  // rectangles that reach the previous tile row's bottom
    for (int ty = 0; ty < rows_; ++ty) {
        const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
        next.clear();
        for (const Run& r : rowRuns_[static_cast<size_t>(ty)]) {
            // The open rectangles are kept as indices, because push_back on `out` may move its
            // elements.
            auto it = std::find_if(open.begin(), open.end(), [&](size_t i) { return out[i].x0 == r.x0 && out[i].x1 == r.x1; });
            if (it != open.end()) {
                out[*it].y1 = y1;
                next.push_back(*it);
            } else {
                next.push_back(out.size());
                out.push_back({r.x0, y0, r.x1, y1});
            }
        }
        // A rectangle that this row did not continue drops out here, so an equal run further down,
        // past a gap, starts a new one.
        open.swap(next);
    }
    return out;
}

namespace {

// Each pixel is sampled at its top left corner: the picture sits half a pixel right of and below a GPU's, which
// nobody sees, and a one-pixel rim keeps a shade between the shape and what lies behind it.
constexpr float kSample = 0.0f;

// x / 255 rounded, exact for 0..255*255.
inline int div255(int x) {
    // For 32640 (255 * 128): adding 128 gives 32768, adding its 256th part gives 32896, and the
    // shift gives 128, without a division.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t blendPixel(const PixelTarget& t, uint32_t d, int r, int g, int b, int a) {
    // Colour over colour: 200 at alpha 128 over 100 is (200 * 128 + 100 * 127) / 255, rounded to
    // 150. With a in 0..255 each sum stays within the range div255 is exact for.
    const int ia = 255 - a;
    int dr = static_cast<int>((d >> t.rShift) & 0xFF), dg = static_cast<int>((d >> t.gShift) & 0xFF),
        db = static_cast<int>((d >> t.bShift) & 0xFF);
    return t.pack(div255(r * a + dr * ia), div255(g * a + dg * ia), div255(b * a + db * ia));
}

// One colour along a span whose alpha starts at `alpha` and moves by `step` a pixel, followed in 16.16 fixed point:
// a soft rim's band, opaque pixels written and clear ones left.
inline void alphaSpan(const PixelTarget& t, uint32_t* row, int s, int e, float alpha, float step, uint32_t solid,
                      int r, int g, int b) {
    const int da = static_cast<int>(step * 65536.0f);
    // The added 32768 is one half in 16.16, so the shift rounds to nearest: 100.5 becomes 101. The
    // clamp is needed because a plane sampled near a shape's edge can run slightly past 0 or 255.
    for (int x = s, al = static_cast<int>(alpha * 65536.0f) + 32768; x < e; ++x, al += da) {
        const int av = std::clamp(al >> 16, 0, 255);
        if (av == 255) row[x] = solid;
        else if (av > 0) row[x] = blendPixel(t, row[x], r, g, b, av);
    }
}

// An edge walked from its upper end: both triangles that share it find the same x on every row.
struct Edge {
    // `p` must be the upper end. A level edge gets slope 0 instead of a division by zero.
    float x, y, slope;
    Edge(const RasterVertex& p, const RasterVertex& q) : x(p.x), y(p.y), slope(q.y > p.y ? (q.x - p.x) / (q.y - p.y) : 0) {}
    float at(float row) const { return x + (row - y) * slope; }
};

// The first pixel whose centre is at or past v, for values well inside int's range.
inline int firstCentre(float v) {
    // Rounds up: 3.2 gives 4, 3.0 stays 3, and -1.5 gives -1 since the cast cuts towards zero. It
    // serves both as the first pixel of a span and as its exclusive end, so two shapes meeting at
    // 3.2 split between pixels 3 and 4, with no gap and no pixel blended twice.
    v -= kSample;
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

}  // namespace

// Vertices may come in any order and either winding. Colour and alpha are interpolated between
// them, and the mask must have been finished.
void fillTriangle(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c) {
    if (a.a == 0 && b.a == 0 && c.a == 0) return;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Written as a negated comparison so that a NaN area is turned away along with slivers, before
    // the area is divided by.
    if (!(std::fabs(area) > 1e-9f)) return;
    const RasterVertex* v[3] = {&a, &b, &c};
    // Three compare-and-swaps sort the pointers from top to bottom. The colour planes below stay
    // anchored at `a`, whatever the sorted order.
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y) std::swap(v[1], v[2]);
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    const PixelRect box = clip.intersect({0, 0, t.width, t.height});
    if (box.empty()) return;
    const float yMin = static_cast<float>(box.y0), yMax = static_cast<float>(box.y1);
    // Vertices beyond the box are settled by comparing floats, so only heights inside it are cast
    // to int; a cast of a value outside int's range is undefined.
    const int y0 = v[0]->y <= yMin ? box.y0 : v[0]->y >= yMax ? box.y1 : firstCentre(v[0]->y),
              y1 = v[2]->y <= yMin ? box.y0 : v[2]->y >= yMax ? box.y1 : firstCentre(v[2]->y);
    if (y0 >= y1) return;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    if (maxX < static_cast<float>(box.x0) - 1 || minX > static_cast<float>(box.x1) + 1) return;

    // Whole tile rows with nothing marked under the triangle are stepped over.
    const int tx0 = std::max(box.x0, static_cast<int>(std::floor(minX))) / TileMask::kTile,
              tx1 = (std::min(box.x1, static_cast<int>(std::ceil(maxX)) + 1) - 1) / TileMask::kTile;
    if (tx1 < tx0) return;
    if (!mask.any(tx0, y0 / TileMask::kTile, tx1, (y1 - 1) / TileMask::kTile)) return;
    auto rowTouched = [&](int y) {
        const int ty = y / TileMask::kTile;
        return mask.any(tx0, ty, tx1, ty);
    };

    const bool flat = a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.r == c.r && a.g == c.g &&
                      a.b == c.b && a.a == c.a;
    // Colour planes: value at (x, y) = at a + dx * (x - a.x) + dy * (y - a.y).
    float dx[4] = {}, dy[4] = {};
    const float base[4] = {float(a.r), float(a.g), float(a.b), float(a.a)};
    // With equal RGB only the alpha plane is solved, and the colour slopes stay zero.
    const bool rgbFlat = a.r == b.r && a.g == b.g && a.b == b.b && a.r == c.r && a.g == c.g && a.b == c.b;
    if (!flat) {
        const float inv = 1.0f / area;
        const float cb[4] = {float(b.r), float(b.g), float(b.b), float(b.a)};
        const float cc[4] = {float(c.r), float(c.g), float(c.b), float(c.a)};
        for (int k = rgbFlat ? 3 : 0; k < 4; ++k) {
            float db = cb[k] - base[k], dc = cc[k] - base[k];
            // Solves for the slope along each axis from two edges. For a = (0,0) with value 0, b =
            // (10,0) with 100 and c = (0,10) with 0, the area term is 100, so dx = 100 * 10 / 100
            // = 10 a pixel and dy = 0.
            dx[k] = (db * (c.y - a.y) - dc * (b.y - a.y)) * inv;
            dy[k] = (dc * (b.x - a.x) - db * (c.x - a.x)) * inv;
        }
    }
    // Colour that changes only down the triangle (a vertical gradient) is worked out once a row.
    bool rowFlat = flat;
    if (!flat) {
        rowFlat = true;
        // Less than a quarter of a level across the triangle's full width, in every channel
        // including alpha, is close enough to constant for one colour to serve each run.
        for (int k = 0; k < 4; ++k) rowFlat = rowFlat && std::fabs(dx[k]) * (maxX - minX + 1) < 0.25f;
    }
    const uint32_t solid = t.pack(a.r, a.g, a.b);
    // The long edge bounds one side of every row, and the two short ones take turns on the other.
    // When the top is level, no row lies above the middle vertex, so `upper` goes unused.
    const Edge longEdge(*v[0], *v[2]), upper(*v[0], *v[1]), lower(*v[1], *v[2]);
    const float xMin = static_cast<float>(box.x0), xMax = static_cast<float>(box.x1);
    for (int y = y0; y < y1; ++y) {
        if (y == y0 || y % TileMask::kTile == 0) {
            if (!rowTouched(y)) {
                // Goes to the last row of this tile row, and the loop's ++y enters the next. With
                // tiles of 32, y = 40 becomes 63 and then 64.
                y = (y / TileMask::kTile + 1) * TileMask::kTile - 1;
                continue;
            }
        }
        const auto& runs = mask.runs(y);
        const float yc = static_cast<float>(y) + kSample;
        float xa = longEdge.at(yc);
        float xb = yc < v[1]->y ? upper.at(yc) : lower.at(yc);
        // The middle vertex may lie on either side of the long edge.
        if (xb < xa) std::swap(xa, xb);
        const int xs = xa <= xMin ? box.x0 : firstCentre(xa), xe = xb >= xMax ? box.x1 : firstCentre(xb);
        if (xs >= xe) continue;
        uint32_t* row = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.stride);
        for (const TileMask::Run& run : runs) {
            // The half-open span is cut to each run, so pixels in unmarked tiles keep what they
            // held.
            const int s = std::max(xs, run.x0), e = std::min(xe, run.x1);
            if (s >= e) continue;
            if (rowFlat) {
                int c[4] = {a.r, a.g, a.b, a.a};
                // The colour is taken at the run's first pixel. The added 0.5 makes the cast
                // round, and the clamp catches values just outside the range.
                if (!flat)
                    for (int k = 0; k < 4; ++k)
                        c[k] = std::clamp(static_cast<int>(base[k] + dx[k] * (static_cast<float>(s) + kSample - a.x) +
                                                           dy[k] * (yc - a.y) + 0.5f),
                                          0, 255);
                if (c[3] == 255) std::fill(row + s, row + e, flat ? solid : t.pack(c[0], c[1], c[2]));
                else if (c[3] > 0)
                    for (int x = s; x < e; ++x) row[x] = blendPixel(t, row[x], c[0], c[1], c[2], c[3]);
                continue;
            }
            const float ox = static_cast<float>(s) + kSample - a.x, oy = yc - a.y;
            if (rgbFlat) {
                // A soft rim: one colour fading out, only its alpha to follow.
                alphaSpan(t, row, s, e, base[3] + dx[3] * ox + dy[3] * oy, dx[3], solid, a.r, a.g, a.b);
                continue;
            }
            // Channels in 16.16 fixed point along the span.
            int ch[4], step[4];
            for (int k = 0; k < 4; ++k) {
                // The plane is evaluated once per run and then followed by additions, so the error
                // from the truncated step does not carry over to the next run or row.
                ch[k] = static_cast<int>((base[k] + dx[k] * ox + dy[k] * oy) * 65536.0f) + 32768;
                step[k] = static_cast<int>(dx[k] * 65536.0f);
            }
            for (int x = s; x < e; ++x) {
                const int al = std::clamp(ch[3] >> 16, 0, 255);
                const int r = std::clamp(ch[0] >> 16, 0, 255), g = std::clamp(ch[1] >> 16, 0, 255),
                          bl = std::clamp(ch[2] >> 16, 0, 255);
                if (al == 255) row[x] = t.pack(r, g, bl);
                else if (al > 0) row[x] = blendPixel(t, row[x], r, g, bl, al);
                for (int k = 0; k < 4; ++k) ch[k] += step[k];
            }
        }
    }
}

// Gives the alpha slope of a triangle in the form the second fillConvex takes, anchored at `a`.
// Returns false and leaves `out` alone when the triangle is too thin to have one.
bool alphaPlane(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, AlphaPlane& out) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-9f)) return false;
    // As a triangle works out its planes, so its pixels come out the same.
    const float inv = 1.0f / area;
    const float db = float(b.a) - float(a.a), dc = float(c.a) - float(a.a);
    out = {a.x, a.y, float(a.a), (db * (c.y - a.y) - dc * (b.y - a.y)) * inv, (dc * (b.x - a.x) - db * (c.x - a.x)) * inv};
    return true;
}

namespace {
bool convexFill(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n,
                const AlphaPlane* plane);
}

// The whole polygon takes the colour and alpha of v[0]. False means nothing was drawn because the
// shape is not one this can fill, so the caller has to draw it another way; a shape that is
// clipped away or clear returns true.
bool fillConvex(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n) {
    return convexFill(t, mask, clip, v, n, nullptr);
}

// RGB still comes from v[0], but alpha comes from the plane and v[0]'s own alpha is not used.
bool fillConvex(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n,
                const AlphaPlane& plane) {
    return convexFill(t, mask, clip, v, n, &plane);
}

namespace {

// Checks the shape first and writes no pixel until it has passed. It then walks the outline from
// its top vertex down both sides at once, filling between them row by row.
bool convexFill(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n,
                const AlphaPlane* plane) {
    if (n < 3) return false;
    // Convex and wound once: every turn the same way, and y turns back exactly twice.
    int turns = 0, dyFlips = 0;
    float lastDy = 0;
    int top = 0, bottom = 0;
    // Indices wrap by a compare: a division each would cost a small polygon (a rim's quad) more than its pixels.
    auto next = [n](int i) { return i + 1 == n ? 0 : i + 1; };
    for (int i = 0; i < n; ++i) {
        const int j = next(i);
        const RasterVertex &p = *v[i], &q = *v[j], &r = *v[next(j)];
        const float cross = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        if (cross > 0) turns |= 1;
        else if (cross < 0) turns |= 2;
        const float dy = q.y - p.y;
        if (dy != 0) {
            if (lastDy != 0 && (dy > 0) != (lastDy > 0)) ++dyFlips;
            lastDy = dy;
        }
        if (v[i]->y < v[top]->y) top = i;
        if (v[i]->y > v[bottom]->y) bottom = i;
    }
    // The flip from the last edge back to the first.
    for (int i = 0; i < n && lastDy != 0; ++i) {
        const float dy = v[next(i)]->y - v[i]->y;
        if (dy != 0) {
            if ((dy > 0) != (lastDy > 0)) ++dyFlips;
            break;
        }
    }
    if (turns == 3 || dyFlips != 2) return false;
    const RasterVertex& c = *v[0];
    // A clear polygon counts as done. With a plane v[0]'s alpha says nothing, so the work goes on.
    if (c.a == 0 && !plane) return true;

    const PixelRect box = clip.intersect({0, 0, t.width, t.height});
    if (box.empty()) return true;
    const float yMin = static_cast<float>(box.y0), yMax = static_cast<float>(box.y1);
    const float topY = v[top]->y, bottomY = v[bottom]->y;
    const int y0 = topY <= yMin ? box.y0 : topY >= yMax ? box.y1 : firstCentre(topY),
              y1 = bottomY <= yMin ? box.y0 : bottomY >= yMax ? box.y1 : firstCentre(bottomY);
    if (y0 >= y1) return true;
    float minX = v[0]->x, maxX = v[0]->x;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i]->x);
        maxX = std::max(maxX, v[i]->x);
    }
    const int tx0 = std::max(box.x0, static_cast<int>(std::floor(minX))) / TileMask::kTile,
              tx1 = (std::min(box.x1, static_cast<int>(std::ceil(maxX)) + 1) - 1) / TileMask::kTile;
    if (tx1 < tx0 || !mask.any(tx0, y0 / TileMask::kTile, tx1, (y1 - 1) / TileMask::kTile)) return true;

    // Two chains down from the top vertex, one each way round; each edge as the triangles find it.
    struct Chain {
        const RasterVertex* const* v;
        int n, at, step;
        Edge edge{RasterVertex{}, RasterVertex{}};
        float until = 0;  // the edge's lower end
        // Steps to the edge that spans `row`, passing over level edges and ones too short to reach
        // it. Each vertex it leaves behind is at or above the row, so Edge gets its upper end
        // first. The walk ends because rows are taken only from above the bottom vertex; calling
        // it with a lower row would circle forever.
        void advance(float row) {
            while (true) {
                const RasterVertex& p = *v[at];
                int to = at + step;
                to = to == n ? 0 : to < 0 ? n - 1 : to;
                const RasterVertex& q = *v[to];
                if (q.y > row) {
                    edge = Edge(p, q);
                    until = q.y;
                    return;
                }
                at = to;
            }
        }
    };
    // One chain follows the vertex order and the other runs against it; both start at the top and
    // meet at the bottom.
    Chain a{v, n, top, 1}, b{v, n, top, -1};
    const float firstRow = static_cast<float>(y0) + kSample;
    a.advance(firstRow);
    b.advance(firstRow);
    const uint32_t solid = t.pack(c.r, c.g, c.b);
    const float xMin = static_cast<float>(box.x0), xMax = static_cast<float>(box.x1);
    for (int y = y0; y < y1; ++y) {
        if ((y == y0 || y % TileMask::kTile == 0) && !mask.any(tx0, y / TileMask::kTile, tx1, y / TileMask::kTile)) {
            // The chains stay put over skipped rows, since the next advance passes as many edges
            // as it needs to.
            y = (y / TileMask::kTile + 1) * TileMask::kTile - 1;
            continue;
        }
        const float yc = static_cast<float>(y) + kSample;
        // An edge owns rows from its upper end up to, but not including, its lower end, so a row
        // exactly at a vertex belongs to the edge below it.
        if (yc >= a.until) a.advance(yc);
        if (yc >= b.until) b.advance(yc);
        float xa = a.edge.at(yc), xb = b.edge.at(yc);
        // Which chain is on the left depends on the winding.
        if (xb < xa) std::swap(xa, xb);
        const int xs = xa <= xMin ? box.x0 : firstCentre(xa), xe = xb >= xMax ? box.x1 : firstCentre(xb);
        if (xs >= xe) continue;
        uint32_t* row = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.stride);
        for (const TileMask::Run& run : mask.runs(y)) {
            const int s = std::max(xs, run.x0), e = std::min(xe, run.x1);
            if (s >= e) continue;
            if (plane) {
                // The alpha is worked out anew at each run's first pixel, so the gap between two
                // runs does not shift the fade.
                const float ox = static_cast<float>(s) + kSample - plane->x0, oy = yc - plane->y0;
                alphaSpan(t, row, s, e, plane->at + plane->dx * ox + plane->dy * oy, plane->dx, solid, c.r, c.g, c.b);
            } else if (c.a == 255) {
                std::fill(row + s, row + e, solid);
            } else {
                for (int x = s; x < e; ++x) row[x] = blendPixel(t, row[x], c.r, c.g, c.b, c.a);
            }
        }
    }
    return true;
}

}  // namespace

// Writes `packed` as it is, with no blending, so it must already be in the target's pixel layout.
// A rectangle that lies outside the target writes nothing.
void fillRect(const PixelTarget& t, const TileMask& mask, const PixelRect& r, uint32_t packed) {
    const PixelRect box = r.intersect({0, 0, t.width, t.height});
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.stride);
        for (const TileMask::Run& run : mask.runs(y)) {
            const int s = std::max(box.x0, run.x0), e = std::min(box.x1, run.x1);
            if (s < e) std::fill(row + s, row + e, packed);
        }
    }
}

// `coverage` holds w * h bytes, one a pixel, row after row without padding, with its top left
// corner at (x, y). Clipping can cut off any side, as the rows and columns are looked up from that
// corner.
void blendCoverage(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, int x, int y, int w, int h,
                   const uint8_t* coverage, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    if (alpha == 0) return;
    const PixelRect box = clip.intersect({0, 0, t.width, t.height}).intersect({x, y, x + w, y + h});
    for (int py = box.y0; py < box.y1; ++py) {
        uint32_t* row = t.pixels + static_cast<size_t>(py) * static_cast<size_t>(t.stride);
        // Shifted back by x so that it can be indexed with the target's column: for a bitmap at x
        // = 100, px = 103 reads byte 3 of the row.
        const uint8_t* src = coverage + static_cast<size_t>(py - y) * static_cast<size_t>(w) - x;
        for (const TileMask::Run& run : mask.runs(py)) {
            const int s = std::max(box.x0, run.x0), e = std::min(box.x1, run.x1);
            for (int px = s; px < e; ++px) {
                const int cov = src[px];
                if (cov == 0) continue;
                // Coverage scales the colour's alpha: 128 with alpha 128 gives 64. At full alpha
                // the coverage is already the answer.
                const int al = alpha == 255 ? cov : div255(cov * alpha);
                row[px] = al >= 255 ? t.pack(r, g, b) : blendPixel(t, row[px], r, g, b, al);
            }
        }
    }
}

}  // namespace engine::sdl
