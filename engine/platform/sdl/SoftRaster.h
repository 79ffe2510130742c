#pragma once
// The software painter's pixel work: shaded triangles and tinted glyph runs blended into 32-bit pixels, limited
// to a clip rectangle and to the tiles that changed since the last frame. Pixel centres decide coverage, with one
// fill rule for shared edges, so a mesh's triangles meet without gaps or twice-blended seams.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl {

// Half-open pixel rectangle.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
};

struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels a row
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    uint32_t pack(int r, int g, int b) const {
        return (uint32_t(r) << rShift) | (uint32_t(g) << gShift) | (uint32_t(b) << bShift) | (0xFFu << aShift);
    }
};

// Square tiles of the output marked for painting, read back as runs of marked tiles along each tile row.
class TileMask {
public:
    static constexpr int kTile = 32;
    void resize(int width, int height);
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    void clear();
    void mark(int tx, int ty) { marked_[static_cast<size_t>(ty) * static_cast<size_t>(cols_) + static_cast<size_t>(tx)] = 1; }
    bool marked(int tx, int ty) const { return marked_[static_cast<size_t>(ty) * static_cast<size_t>(cols_) + static_cast<size_t>(tx)] != 0; }
    // Call after marking: builds the runs (in pixels, cut to the output) and answers whether any tile is marked.
    bool finish();
    // After finish: whether any tile in columns tx0..tx1 and rows ty0..ty1 (inclusive) is marked.
    bool any(int tx0, int ty0, int tx1, int ty1) const {
        tx0 = tx0 < 0 ? 0 : tx0;
        ty0 = ty0 < 0 ? 0 : ty0;
        tx1 = tx1 >= cols_ ? cols_ - 1 : tx1;
        ty1 = ty1 >= rows_ ? rows_ - 1 : ty1;
        if (tx1 < tx0 || ty1 < ty0) return false;
        auto at = [&](int x, int y) { return sums_[static_cast<size_t>(y) * static_cast<size_t>(cols_ + 1) + static_cast<size_t>(x)]; };
        return at(tx1 + 1, ty1 + 1) - at(tx0, ty1 + 1) - at(tx1 + 1, ty0) + at(tx0, ty0) > 0;
    }
    struct Run {
        int x0, x1;
    };
    // The marked runs of the tile row holding pixel row y.
    const std::vector<Run>& runs(int y) const { return rowRuns_[static_cast<size_t>(y / kTile)]; }
    // Marked tiles merged into rectangles (rows of equal runs stacked), for presenting only what changed.
    std::vector<PixelRect> rectangles() const;

private:
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    std::vector<uint8_t> marked_;
    std::vector<std::vector<Run>> rowRuns_;
    std::vector<int> sums_;  // marked tiles above and left of each corner
};

struct RasterVertex {
    float x, y;
    uint8_t r, g, b, a;  // straight alpha
};

// Blends a Gouraud-shaded triangle (opaque pixels are written) into the marked tiles inside `clip`.
void fillTriangle(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c);
// Fills a convex polygon (vertices in order, either winding) in the first vertex's colour, covering exactly the
// pixels its fan of triangles would; false, painting nothing, when the outline is not convex.
bool fillConvex(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n);
// An alpha that changes linearly over a polygon of one colour: alpha at (x, y) = at + dx * (x - x0) + dy * (y - y0).
struct AlphaPlane {
    float x0, y0, at, dx, dy;
};
// The plane through three vertices' alphas; false when they are too close to a line to give one.
bool alphaPlane(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, AlphaPlane& out);
// As fillConvex, the first vertex's colour with its alpha following `plane` (a soft rim's band in one go).
bool fillConvex(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, const RasterVertex* const* v, int n,
                const AlphaPlane& plane);
// Fills a rectangle with an opaque colour, inside the marked tiles.
void fillRect(const PixelTarget& t, const TileMask& mask, const PixelRect& r, uint32_t packed);
// Blends a coverage map (one byte a pixel, `w` a row) at (x, y) in colour (r, g, b) scaled by `alpha`.
void blendCoverage(const PixelTarget& t, const TileMask& mask, const PixelRect& clip, int x, int y, int w, int h,
                   const uint8_t* coverage, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);

}  // namespace engine::sdl
