#pragma once
// Paints a DrawList into a window or an offscreen surface. Only this folder sees SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/SoftRaster.h"
#include "engine/platform/sdl/Viewport.h"
#include "engine/render/DrawList.h"

namespace engine::sdl {

// The game's fonts at any pixel size, regular and bold. Process-wide: fonts do not depend on an engine.
class Fonts {
public:
    static Fonts& instance();
    ~Fonts();
    // Opens the font files (checked at once); false with `error` naming the missing file.
    bool open(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error);
    bool ready() const { return ready_; }
    TTF_Font* get(int pixelSize, bool bold);
    Vec2 measure(std::string_view text, float size, bool bold);
    void close();

private:
    bool ready_ = false;
    std::filesystem::path regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

// Paints with an SDL renderer (a GPU's), or by itself into a 32-bit surface (screenshots, and windows whose only
// GL is a software one). Into a surface it repaints only the tiles whose contents changed since its last paint.
class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    explicit Painter(SDL_Surface* target);
    ~Painter();
    Painter(const Painter&) = delete;
    // A new surface to paint into (the window was resized): the next paint is whole.
    void setTarget(SDL_Surface* target);
    // `whole` repaints every pixel of a surface, changed or not.
    void paint(const DrawList& list, const Viewport& vp, bool whole = false);
    // The surface's rectangles the last paint changed.
    const std::vector<PixelRect>& changed() const { return changed_; }

private:
    // A text item laid out and rendered once, then reused while its text, size and box width stay the same.
    struct TextBlock {
        struct Line {
            SDL_Texture* texture = nullptr;  // renderer; null for an empty line
            std::vector<uint8_t> coverage;   // surface: the glyphs' alpha, w a row
            int w = 0, h = 0;
        };
        std::string text;
        float size = 0, width = 0;
        int px = 0;
        bool bold = false, wrap = false;
        std::vector<Line> lines;
        float lineSkip = 0;
        uint64_t lastUsed = 0;
    };
    TextBlock* textBlock(const TextItem& t, int px);
    // Calls `line(line, x, y)` with each visible line's top left corner in output pixels.
    template <class Fn>
    void layoutText(const TextItem& t, const Viewport& vp, Fn&& line);
    void paintText(const TextItem& t, const Viewport& vp);
    void paintSurface(const DrawList& list, const Viewport& vp, bool whole);
    // Surface painting's steps, in the order paintSurface takes them.
    void rasterVertices(const DrawList& list, const Viewport& vp);
    void buildOps(const DrawList& list, const Viewport& vp, uint64_t seed);
    void addMeshOps(const DrawList& list, uint32_t at, const PixelRect& clip);
    void addTextOp(const TextItem& t, const Viewport& vp, uint32_t at, const PixelRect& clip);
    void coverTiles(PixelRect r, uint64_t key);
    bool markChangedTiles(bool whole);
    size_t keptStart(const DrawList& list, const Viewport& vp, const PixelTarget& t, const PixelRect& screen,
                     SDL_Color clear);
    void keepPicture(const DrawList& list, const Viewport& vp, const PixelTarget& t, const PixelRect& screen,
                     SDL_Color clear, size_t ops);
    void copyKept(const PixelTarget& t) const;
    void paintOps(const DrawList& list, const Viewport& vp, const PixelTarget& into, const TileMask& mask,
                  size_t from, size_t to);
    static void release(TextBlock& b);
    void dropUnused();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unordered_multimap<uint64_t, TextBlock> blocks_;
    uint64_t frame_ = 0;
    std::vector<SDL_Vertex> verts_;
    // Surface painting: the output vertices, and a hash of what each tile shows, this frame and the last.
    std::vector<RasterVertex> raster_;
    std::vector<uint64_t> vertexKeys_;
    struct PaintOp {
        uint32_t item, index;  // the draw item, and its first triangle's first index in it
        uint32_t count;        // triangles: more than one is a fan of one colour from one corner
        bool fan;              // one colour: later triangles of a fan may join it
        uint64_t key;          // what it looks like
        bool rim = false;      // two triangles of one colour on one alpha plane: a soft rim's quad
    };
    struct Bounds {
        float x0, y0, x1, y1;
    };
    std::vector<const RasterVertex*> fan_;
    std::vector<PaintOp> ops_;
    std::vector<PixelRect> itemClip_;
    std::vector<Bounds> itemBounds_;  // each item's triangles' bounds in output pixels
    std::vector<uint64_t> prefix_, lastPrefix_;  // hashes of the first ops, this frame and the last
    // The picture of the first keptOps_ ops, while they stay the same.
    std::vector<uint32_t> kept_;
    size_t keptOps_ = 0;
    uint64_t keptHash_ = 0, keptAt_ = 0, keepAgainAt_ = 0;
    TileMask everything_;
    std::vector<uint64_t> tileHash_, lastTileHash_;
    TileMask mask_;
    int lastW_ = -1, lastH_ = -1;
    std::vector<PixelRect> changed_;
};

}  // namespace engine::sdl
