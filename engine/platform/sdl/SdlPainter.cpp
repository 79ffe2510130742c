/*
 * Paints a DrawList in one of two ways: through an SDL renderer, redrawing the frame each time, or
 * straight into a 32-bit surface, repainting only changed tiles. For the surface, rasterVertices
 * converts the vertices to pixels, buildOps lists what to paint and hashes it into the tiles it
 * covers, markChangedTiles compares those hashes with the last ones, and paintOps repaints the
 * marked tiles. Leading ops that stay the same are kept as a picture from which changed tiles
 * start. Both ways share layoutText and its cache of text blocks, with fonts from the one Fonts
 * instance. Whatever alters a pixel on the surface has to reach the tile hashes, or old pixels
 * stay.
 */
#include "engine/platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

// An item's vertex and index ranges lie inside the list (summed wide, so huge values cannot wrap into range).
bool validMesh(const DrawItem& item, const DrawList& list) {
    return item.count > 0 && uint64_t{item.first} + item.count <= list.vertices().size() && item.indexCount > 0 &&
           uint64_t{item.indexFirst} + item.indexCount <= list.indices().size();
}

}  // namespace

Fonts& Fonts::instance() {
    static Fonts f;
    return f;
}

// Closed at exit so the font library's memory is given back.
Fonts::~Fonts() {
    // Fonts have to be closed while the library is still running.
    close();
    if (TTF_WasInit()) TTF_Quit();
}

bool Fonts::open(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error) {
    // Asking again for the same files keeps the fonts that are already open.
    if (ready_ && regular == regular_ && bold == bold_) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("fonts: cannot start the font library: ") + TTF_GetError();
        return false;
    }
    // Checked before the open fonts are given up, so a bad path leaves the old fonts working.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(regular, ec)) {
        error = "font not found: " + regular.string() + " (install fonts-dejavu-core or give another font path)";
        return false;
    }
    // Sizes are opened later, on demand, so one trial open shows now whether the file is a usable
    // font.
    TTF_Font* probe = TTF_OpenFont(regular.string().c_str(), 16);
    if (!probe) {
        error = "font cannot be opened: " + regular.string() + ": " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);
    close();
    regular_ = regular;
    // A missing bold face falls back to the regular one drawn bold.
    bold_ = std::filesystem::is_regular_file(bold, ec) ? bold : std::filesystem::path();
    ready_ = true;
    return true;
}

// Opens each size and weight once and keeps it in open_; the pointer is good until close. Null
// before a successful open or when the file fails, and a failure is not stored, so the next call
// tries again.
TTF_Font* Fonts::get(int px, bool bold) {
    if (!ready_) return nullptr;
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(px, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::filesystem::path& file = bold && !bold_.empty() ? bold_ : regular_;
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
    if (!f) {
        Log::warningOnce("font-open", std::string("font cannot be opened: ") + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    if (bold && bold_.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open_[key] = f;
    return f;
}

Vec2 Fonts::measure(std::string_view text, float size, bool bold) {
    TTF_Font* f = get(static_cast<int>(std::lround(size)), bold);
    // Without a font the size is estimated from the byte count: 10 bytes at size 20 give 112 wide
    // and 24 high.
    if (!f) return {static_cast<float>(text.size()) * size * 0.56f, std::ceil(size * 1.17f)};
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontLineSkip(f))};
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

// Ends the life of the pointers get has handed out; get answers null until open succeeds again.
void Fonts::close() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
    ready_ = false;
}

// Takes the largest scale that fits both ways and centres the screen. 800 x 600 in 1920 x 1080
// gives min(2.4, 1.8) = 1.8, so 1440 pixels of width and offsets 240 and 0. A size of zero or less
// leaves the default scale and offsets.
Viewport Viewport::fit(int lw, int lh, int ow, int oh) {
    Viewport v;
    v.outputW = ow;
    v.outputH = oh;
    if (lw <= 0 || lh <= 0 || ow <= 0 || oh <= 0) return v;
    v.scale = std::min(static_cast<float>(ow) / static_cast<float>(lw), static_cast<float>(oh) / static_cast<float>(lh));
    v.offsetX = std::floor((static_cast<float>(ow) - static_cast<float>(lw) * v.scale) * 0.5f);
    v.offsetY = std::floor((static_cast<float>(oh) - static_cast<float>(lh) * v.scale) * 0.5f);
    return v;
}

Painter::Painter(SDL_Renderer* r) : renderer_(r) {}

Painter::Painter(SDL_Surface* target) : surface_(target) {}

// The text textures belong to the renderer, so it must still exist when the painter goes.
Painter::~Painter() {
    for (auto& [k, b] : blocks_) release(b);
}

// A new surface shows nothing painted so far; the impossible last size makes the next paintSurface
// repaint it whole.
void Painter::setTarget(SDL_Surface* target) {
    if (target == surface_) return;
    surface_ = target;
    lastW_ = lastH_ = -1;
}

void Painter::release(TextBlock& b) {
    for (auto& l : b.lines)
        if (l.texture) SDL_DestroyTexture(l.texture);
    b.lines.clear();
}

static SDL_Color toSdl(Color c) {
    // Rounds half up, as lround does for these non-negative values, without a library call per channel.
    auto b = [](float v) -> Uint8 { return !(v > 0) ? 0 : v >= 1 ? 255 : static_cast<Uint8>(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The game's screen in the output, cut to the item's clip, in whole pixels.
static PixelRect clipRect(const DrawItem& item, const Viewport& vp) {
    float x0 = vp.offsetX, y0 = vp.offsetY;
    float x1 = x0 + std::round(static_cast<float>(vp.outputW) - 2 * vp.offsetX);
    float y1 = y0 + std::round(static_cast<float>(vp.outputH) - 2 * vp.offsetY);
    if (item.clipped) {
        x0 = std::max(x0, item.clip.x * vp.scale + vp.offsetX);
        y0 = std::max(y0, item.clip.y * vp.scale + vp.offsetY);
        x1 = std::min(x1, item.clip.right() * vp.scale + vp.offsetX);
        y1 = std::min(y1, item.clip.bottom() * vp.scale + vp.offsetY);
    }
    // Rounds outward so that partly covered pixels are included: 10.4 to 20.2 becomes 10 to 21. A
    // clip that misses the screen gets zero size instead of a negative one.
    int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, ix + std::max(0, static_cast<int>(std::ceil(x1 - std::floor(x0)))),
            iy + std::max(0, static_cast<int>(std::ceil(y1 - std::floor(y0))))};
}

// frame_ is the clock for the text cache and the kept picture. whole matters only to the surface
// path, since the renderer path repaints everything anyway.
void Painter::paint(const DrawList& list, const Viewport& vp, bool whole) {
    ++frame_;
    if (surface_) {
        paintSurface(list, vp, whole);
        dropUnused();
        return;
    }
    changed_.clear();
    // Renderer state lasts from frame to frame, so blending and the clip are reset before the
    // background is laid down.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color cc = toSdl(list.clearColor);
    SDL_FRect bg{vp.offsetX, vp.offsetY, static_cast<float>(list.width()) * vp.scale,
                 static_cast<float>(list.height()) * vp.scale};
    // Black bars only where the game's screen does not fill the output: otherwise one clear in its colour.
    bool fills = bg.x <= 0 && bg.y <= 0 && bg.x + bg.w >= static_cast<float>(vp.outputW) &&
                 bg.y + bg.h >= static_cast<float>(vp.outputH);
    if (fills) {
        SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
        SDL_RenderFillRectF(renderer_, &bg);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const auto& vs = list.vertices();
    const auto& is = list.indices();
    for (const DrawItem& item : list.items()) {
        PixelRect c = clipRect(item, vp);
        SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
        SDL_RenderSetClipRect(renderer_, &r);
        if (item.kind == DrawItem::Kind::Triangles) {
            if (!validMesh(item, list)) continue;
            // The item's vertices are copied to the front of verts_, so its indices count from the
            // item's own first vertex.
            verts_.resize(item.count);
            for (uint32_t i = 0; i < item.count; ++i) {
                const DrawVertex& v = vs[item.first + i];
                verts_[i].position = {v.pos.x * vp.scale + vp.offsetX, v.pos.y * vp.scale + vp.offsetY};
                verts_[i].color = toSdl(v.color);
                verts_[i].tex_coord = {0, 0};
            }
            SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()),
                               is.data() + item.indexFirst, static_cast<int>(item.indexCount));
        } else if (item.first < list.texts().size()) {
            paintText(list.texts()[item.first], vp);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropUnused();
}

// Text not used for a while goes, so changing labels do not pile up textures.
void Painter::dropUnused() {
    // Looks once in 60 frames and drops blocks idle for more than 120, so a block goes between 121
    // and 180 frames after its last use.
    if (frame_ % 60 != 0) return;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            release(it->second);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// The result depends on the order of mixing, as it must: the same shapes painted in another order
// can look different.
inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}
// Compares floats by their bytes, so 0 and -0 differ; that costs at most a needless repaint.
inline uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline bool sameColour(const RasterVertex& a, const RasterVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline bool sameRgb(const RasterVertex& a, const RasterVertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool sameVertex(const RasterVertex& a, const RasterVertex& b) {
    return a.x == b.x && a.y == b.y && sameColour(a, b);
}
// Triangles (p, q, r) and (p, r, c) of one colour whose alphas lie on one plane: together the quad (p, q, r, c).
inline bool rimQuad(const RasterVertex& p, const RasterVertex& q, const RasterVertex& r, const RasterVertex& a,
                    const RasterVertex& b, const RasterVertex& c) {
    if (!sameVertex(p, a) || !sameVertex(r, b) || !sameRgb(p, q) || !sameRgb(p, r) || !sameRgb(p, c)) return false;
    // The plane's alpha at c within half a step of c's, kept multiplied by the area: no division for every rim.
    const float area = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    // A triangle without area defines no plane; the negated test also turns away NaN.
    if (!(std::fabs(area) > 1e-9f)) return false;
    const float dq = float(q.a) - float(p.a), dr = float(r.a) - float(p.a);
    const float dx = dq * (r.y - p.y) - dr * (q.y - p.y), dy = dr * (q.x - p.x) - dq * (r.x - p.x);
    // With p (0, 0) alpha 0, q (10, 0) and r (10, 10) alpha 100, and c (0, 10), area is 100 and
    // the plane gives 0 at c. Alpha 0 at c gives off = 0 and passes; alpha 2 gives -200, beyond
    // the limit of 50.
    const float off = dx * (c.x - p.x) + dy * (c.y - p.y) - (float(c.a) - float(p.a)) * area;
    return std::fabs(off) <= 0.5f * std::fabs(area);
}
inline uint64_t rectKey(const PixelRect& r) {
    return static_cast<uint64_t>(r.x0) << 48 ^ static_cast<uint64_t>(r.y0) << 32 ^ static_cast<uint64_t>(r.x1) << 16 ^
           static_cast<uint64_t>(r.y1);
}
inline uint64_t vertexKey(const RasterVertex& v) {
    uint32_t c;
    // Takes all four colour bytes in one copy, so they must stay next to each other in
    // RasterVertex.
    std::memcpy(&c, &v.r, sizeof c);
    return (bits(v.x) << 32 | bits(v.y)) ^ (static_cast<uint64_t>(c) * 0xff51afd7ed558ccdull);
}

// Whether any marked tile lies under a box (with the pixel an edge may reach), cut to a clip.
inline bool touched(const TileMask& mask, const PixelRect& clip, float x0, float y0, float x1, float y1) {
    // Coordinates are limited to the clip while still floats, since converting a huge float to int
    // is undefined.
    const int px0 = std::max(clip.x0, static_cast<int>(std::floor(std::max(x0, static_cast<float>(clip.x0))))),
              py0 = std::max(clip.y0, static_cast<int>(std::floor(std::max(y0, static_cast<float>(clip.y0))))),
              px1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(x1, static_cast<float>(clip.x1)))) + 1),
              py1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(y1, static_cast<float>(clip.y1)))) + 1);
    if (px1 <= px0 || py1 <= py0) return false;
    // The far edges are exclusive, hence the - 1 before dividing.
    return mask.any(px0 / TileMask::kTile, py0 / TileMask::kTile, (px1 - 1) / TileMask::kTile,
                    (py1 - 1) / TileMask::kTile);
}
PixelTarget pixelTarget(const SDL_Surface* s) {
    PixelTarget t;
    t.pixels = static_cast<uint32_t*>(s->pixels);
    t.width = s->w;
    t.height = s->h;
    // The stride counts pixels, not bytes; this relies on paintSurface turning away surfaces
    // without 4 bytes per pixel.
    t.stride = s->pitch / 4;
    t.rShift = s->format->Rshift;
    t.gShift = s->format->Gshift;
    t.bShift = s->format->Bshift;
    // Without an alpha mask the byte left free by the colours is used: shifts 0, 8 and 16 add up
    // to 24 and leave the one at 24, while 8, 16 and 24 leave the one at 0.
    t.aShift = s->format->Amask ? s->format->Ashift : (s->format->Rshift + s->format->Gshift + s->format->Bshift) == 24
                                                        ? 24 : 0;  // any spare byte: set, harmless
    return t;
}
void paintBackground(const PixelTarget& into, const TileMask& mask, const PixelRect& screen, SDL_Color clear) {
    // Black bars where the game's screen does not fill the output, then its clear colour.
    fillRect(into, mask, PixelRect{0, 0, into.width, into.height}, into.pack(0, 0, 0));
    fillRect(into, mask, screen, into.pack(clear.r, clear.g, clear.b));
}

}  // namespace

void Painter::paintSurface(const DrawList& list, const Viewport& vp, bool whole) {
    changed_.clear();
    SDL_Surface* s = surface_;
    // changed_ is already empty here, so callers see that nothing was painted.
    if (!s || s->format->BytesPerPixel != 4) return;
    // A new size means a new tile grid, for which the old hashes say nothing.
    if (s->w != lastW_ || s->h != lastH_) {
        mask_.resize(s->w, s->h);
        lastTileHash_.clear();
        lastW_ = s->w;
        lastH_ = s->h;
        whole = true;
    }
    const size_t tiles = static_cast<size_t>(mask_.columns()) * static_cast<size_t>(mask_.rows());
    if (lastTileHash_.size() != tiles) whole = true;

    // What each tile shows: the background and every triangle and line of text over it, in order.
    const SDL_Color cc = toSdl(list.clearColor);
    const PixelRect screen = clipRect(DrawItem{}, vp);
    // The clear colour and the screen's place start each tile's hash, so a change in either marks
    // all tiles without a separate test.
    const uint64_t seed = mix(mix(0x51ED27u, static_cast<uint64_t>(cc.r) << 16 | cc.g << 8 | cc.b), rectKey(screen));
    tileHash_.assign(tiles, seed);
    rasterVertices(list, vp);
    buildOps(list, vp, seed);
    // Nothing changed: the surface is not even locked, and changed_ stays empty.
    if (!markChangedTiles(whole)) return;

    // markChangedTiles has already stored this frame's hashes as the last ones, so a failed lock
    // must clear them or the frame would count as painted.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        lastTileHash_.clear();  // nothing painted: all of it again next time
        return;
    }
    const PixelTarget t = pixelTarget(s);
    // What lies under everything that moves (the sky, the scenery) is kept painted: changed tiles start from it.
    size_t start = 0;
    // A whole repaint may follow a change of size, which the kept picture would not fit.
    if (whole) keptOps_ = 0;
    else start = keptStart(list, vp, t, screen, cc);
    // keptStart compares prefix_ with lastPrefix_, so the swap has to come after it.
    lastPrefix_.swap(prefix_);
    // The kept picture already holds the background and the first start ops, so paintOps goes on
    // from there.
    if (start > 0) copyKept(t);
    else paintBackground(t, mask_, screen, cc);
    paintOps(list, vp, t, mask_, start, ops_.size());
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    changed_ = mask_.rectangles();
}

// raster_ and vertexKeys_ run parallel to the list's vertices. Keys are made from the final pixel
// positions and colour bytes, so a colour change too small to alter a byte causes no repaint.
void Painter::rasterVertices(const DrawList& list, const Viewport& vp) {
    const auto& vs = list.vertices();
    raster_.resize(vs.size());
    vertexKeys_.resize(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) {
        SDL_Color c = toSdl(vs[i].color);
        raster_[i] = {vs[i].pos.x * vp.scale + vp.offsetX, vs[i].pos.y * vp.scale + vp.offsetY, c.r, c.g, c.b, c.a};
        vertexKeys_[i] = vertexKey(raster_[i]);
    }
}

// Each triangle and text in painting order, with what it looks like; each op is also mixed into its tiles' hashes.
void Painter::buildOps(const DrawList& list, const Viewport& vp, uint64_t seed) {
    ops_.clear();
    itemClip_.resize(list.items().size());
    // The inverted box means that nothing has been added yet; addMeshOps recognises it by x0 > x1.
    itemBounds_.assign(list.items().size(), Bounds{1, 1, 0, 0});
    const PixelRect surfaceRect{0, 0, surface_->w, surface_->h};
    for (size_t ii = 0; ii < list.items().size(); ++ii) {
        const DrawItem& item = list.items()[ii];
        const PixelRect clip = clipRect(item, vp).intersect(surfaceRect);
        itemClip_[ii] = clip;
        if (clip.empty()) continue;
        const auto at = static_cast<uint32_t>(ii);
        if (item.kind == DrawItem::Kind::Triangles) {
            if (validMesh(item, list)) addMeshOps(list, at, clip);
        } else if (item.first < list.texts().size()) {
            addTextOp(list.texts()[item.first], vp, at, clip);
        }
    }
    // The same ops as the last frame up to here: prefix[i] sums the first i.
    prefix_.resize(ops_.size() + 1);
    // Starting from the seed makes a change of background break all later prefixes, and with them
    // the kept picture.
    prefix_[0] = seed;
    for (size_t i = 0; i < ops_.size(); ++i) prefix_[i + 1] = mix(prefix_[i], ops_[i].key);
}

// Does two jobs in one pass: appends the mesh's ops, joining fans and rims into single shapes, and
// mixes its triangles into the tile hashes. The two groupings are independent, so one op may span
// several tile groups.
void Painter::addMeshOps(const DrawList& list, uint32_t at, const PixelRect& clip) {
    const DrawItem& item = list.items()[at];
    const uint64_t clipKey = rectKey(clip);
    const RasterVertex* v = raster_.data() + item.first;
    const uint64_t* vk = vertexKeys_.data() + item.first;
    const int* idx = list.indices().data() + item.indexFirst;
    // Neighbouring triangles (most of one mesh) mark their tiles together while their box stays small.
    const float cx0 = static_cast<float>(clip.x0), cy0 = static_cast<float>(clip.y0),
                cx1 = static_cast<float>(clip.x1), cy1 = static_cast<float>(clip.y1);
    constexpr float kGroup = 2 * TileMask::kTile;
    float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
    // Each group's key begins with the clip, so a moved clip changes the tiles even when the
    // triangles stay.
    uint64_t groupKey = clipKey;
    int inGroup = 0;
    Bounds& bounds = itemBounds_[at];
    // Closes the current group: its key goes into each tile under its box, widened by a pixel on
    // the far sides, and a new group begins.
    auto flush = [&] {
        if (inGroup > 0)
            coverTiles(PixelRect{static_cast<int>(std::floor(gx0)), static_cast<int>(std::floor(gy0)),
                                 static_cast<int>(std::ceil(gx1)) + 1, static_cast<int>(std::ceil(gy1)) + 1}
                           .intersect(clip),
                       groupKey);
        inGroup = 0;
        groupKey = clipKey;
    };
    for (uint32_t k = 0; k + 2 < item.indexCount; k += 3) {
        const RasterVertex &a = v[idx[k]], &b = v[idx[k + 1]], &c = v[idx[k + 2]];
        // A fully transparent triangle paints nothing. Skipping it also ends a fan, whose
        // triangles must follow each other directly in the index list.
        if (a.a == 0 && b.a == 0 && c.a == 0) continue;
        const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        // Outside the clip (with the pixel its edge may reach): nothing to paint.
        if (!(x1 + 1 > cx0 && x0 < cx1 && y1 + 1 > cy0 && y0 < cy1)) continue;
        const uint64_t key = mix(mix(vk[idx[k]], vk[idx[k + 1]]), vk[idx[k + 2]]);
        // One colour fanned from the same corner, each triangle after the last: one polygon.
        const bool flat = sameColour(a, b) && sameColour(a, c);
        if (!ops_.empty() && flat && ops_.back().item == at && ops_.back().fan) {
            PaintOp& last = ops_.back();
            // lastK is where the op's last triangle starts. A new one joins if it comes right
            // after, has the same first corner and starts from the edge where the last one ended:
            // indices 0 1 2, 0 2 3, 0 3 4 become one op with count 3, the polygon 0 1 2 3 4.
            const uint32_t lastK = last.index + 3 * (last.count - 1);
            if (lastK + 3 == k && idx[k] == idx[last.index] && idx[k + 1] == idx[lastK + 2] &&
                sameColour(a, v[idx[last.index]])) {
                ++last.count;
                last.key = mix(last.key, key);
            } else {
                ops_.push_back({at, k, 1, true, key});
            }
        } else if (!flat && !ops_.empty() && ops_.back().item == at && ops_.back().count == 1 &&
                   !ops_.back().fan && !ops_.back().rim && ops_.back().index + 3 == k &&
                   rimQuad(v[idx[k - 3]], v[idx[k - 2]], v[idx[k - 1]], a, b, c)) {
            // A rim is exactly two triangles: with count 2 and rim set, the conditions above let
            // no third one join.
            PaintOp& last = ops_.back();
            last.count = 2;
            last.rim = true;
            last.key = mix(last.key, key);
        } else {
            ops_.push_back({at, k, 1, flat, key});
        }
        if (bounds.x0 > bounds.x1) bounds = {x0, y0, x1, y1};
        else bounds = {std::min(bounds.x0, x0), std::min(bounds.y0, y0), std::max(bounds.x1, x1),
                       std::max(bounds.y1, y1)};
        // Flushes before the box would grow past kGroup, because a wide box marks tiles its
        // triangles do not touch. A triangle larger than that gets a group of its own.
        if (inGroup > 0 && (std::max(gx1, x1) - std::min(gx0, x0) > kGroup ||
                            std::max(gy1, y1) - std::min(gy0, y0) > kGroup))
            flush();
        if (inGroup == 0) {
            gx0 = x0, gy0 = y0, gx1 = x1, gy1 = y1;
        } else {
            gx0 = std::min(gx0, x0), gy0 = std::min(gy0, y0), gx1 = std::max(gx1, x1), gy1 = std::max(gy1, y1);
        }
        groupKey = mix(groupKey, key);
        ++inGroup;
    }
    // The loop leaves the last group open.
    flush();
}

// Each visible line is hashed into its own tiles, so lines whose text, colour, clip and place are
// unchanged mix in the same key as before.
void Painter::addTextOp(const TextItem& t, const Viewport& vp, uint32_t at, const PixelRect& clip) {
    const uint64_t clipKey = rectKey(clip);
    SDL_Color c = toSdl(t.color);
    uint32_t packed = static_cast<uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a;
    const uint64_t key = mix(mix(clipKey, std::hash<std::string_view>{}(t.text)), packed);
    uint64_t all = key;
    layoutText(t, vp, [&](const TextBlock::Line& line, int x, int y) {
        PixelRect r = PixelRect{x, y, x + line.w, y + line.h}.intersect(clip);
        if (r.empty()) return;
        const uint64_t lineKey = mix(key, static_cast<uint64_t>(x) << 32 ^ static_cast<uint64_t>(y) ^
                                              static_cast<uint64_t>(line.w) << 48 ^ static_cast<uint64_t>(line.h) << 20);
        coverTiles(r, lineKey);
        all = mix(all, lineKey);
    });
    // all still equals key when no line fell inside the clip, and then no op is made. Index and
    // count are unused for text.
    if (all != key) ops_.push_back({at, 0, 0, false, all});
}

// Cutting to the surface keeps the tile numbers inside the grid. Ops arrive in painting order, so
// a tile's hash describes the stack of things over it.
void Painter::coverTiles(PixelRect r, uint64_t key) {
    r = r.intersect({0, 0, surface_->w, surface_->h});
    if (r.empty()) return;
    const int cols = mask_.columns();
    const int tx0 = r.x0 / TileMask::kTile, tx1 = (r.x1 - 1) / TileMask::kTile;
    const int ty0 = r.y0 / TileMask::kTile, ty1 = (r.y1 - 1) / TileMask::kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        uint64_t* row = tileHash_.data() + static_cast<size_t>(ty) * static_cast<size_t>(cols);
        for (int tx = tx0; tx <= tx1; ++tx) row[tx] = mix(row[tx], key);
    }
}

// Marks the tiles whose hash is not the last frame's (all of them when whole); false when none is marked.
bool Painter::markChangedTiles(bool whole) {
    const int cols = mask_.columns(), rows = mask_.rows();
    mask_.clear();
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < cols; ++tx) {
            size_t i = static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx);
            // whole is tested first because the last hashes may be empty after a change of size,
            // and reading them would run past the end.
            if (whole || tileHash_[i] != lastTileHash_[i]) mask_.mark(tx, ty);
        }
    // tileHash_ gets the old values here; the next paintSurface overwrites them all with the seed.
    lastTileHash_.swap(tileHash_);
    return mask_.finish();
}

// The ops the kept picture shows: the old picture while its ops are unchanged, else one made of the ops that are the
// same as the last frame's, if any.
size_t Painter::keptStart(const DrawList& list, const Viewport& vp, const PixelTarget& t, const PixelRect& screen,
                          SDL_Color clear) {
    // One prefix covers the background and all the kept ops, so a single comparison tells whether
    // the picture still holds.
    if (keptOps_ > 0 && keptOps_ < prefix_.size() && prefix_[keptOps_] == keptHash_) return keptOps_;
    // A kept picture that did not last is not made again for a while.
    if (keptOps_ > 0 && frame_ - keptAt_ < 30) keepAgainAt_ = frame_ + 120;
    keptOps_ = 0;
    size_t same = 0;
    // If ops 0 to 6 are as before and op 7 moved, this stops at 7. Equal ops after it do not
    // count, since each prefix contains all the ops before it.
    while (same + 1 < prefix_.size() && same + 1 < lastPrefix_.size() && prefix_[same + 1] == lastPrefix_[same + 1])
        ++same;
    // A start of 0 makes paintSurface begin from the plain background.
    if (same == 0 || frame_ < keepAgainAt_) return 0;
    keepPicture(list, vp, t, screen, clear, same);
    return same;
}

// Paints the background and the first `ops` ops over the whole kept picture.
void Painter::keepPicture(const DrawList& list, const Viewport& vp, const PixelTarget& t, const PixelRect& screen,
                          SDL_Color clear, size_t ops) {
    kept_.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    // Same pixel format as the surface, so pixels can be copied over unchanged, but with rows
    // packed without padding.
    PixelTarget k = t;
    k.pixels = kept_.data();
    k.stride = t.width;
    // The picture must be complete, because a later frame may take any tile from it; so all tiles
    // are marked here, not just the changed ones.
    everything_.resize(t.width, t.height);
    for (int ty = 0; ty < everything_.rows(); ++ty)
        for (int tx = 0; tx < everything_.columns(); ++tx) everything_.mark(tx, ty);
    everything_.finish();
    paintBackground(k, everything_, screen, clear);
    paintOps(list, vp, k, everything_, 0, ops);
    keptOps_ = ops;
    // Read from prefix_ while it still holds this frame's values, before paintSurface swaps it
    // away.
    keptHash_ = prefix_[ops];
    keptAt_ = frame_;
}

// Copies only the marked runs of each row. The two strides differ: the kept picture is packed,
// while the surface may have padding.
void Painter::copyKept(const PixelTarget& t) const {
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* from = kept_.data() + static_cast<size_t>(y) * static_cast<size_t>(t.width);
        uint32_t* to = t.pixels + static_cast<size_t>(y) * static_cast<size_t>(t.stride);
        for (const TileMask::Run& run : mask_.runs(y)) std::copy(from + run.x0, from + run.x1, to + run.x0);
    }
}

// Paints the ops from `from` up to but not including `to`, within the marked tiles and each item's
// clip. It serves the surface and the kept picture alike, so both get the same pixels.
void Painter::paintOps(const DrawList& list, const Viewport& vp, const PixelTarget& into, const TileMask& mask,
                       size_t from, size_t to) {
    const auto& is = list.indices();
    for (size_t o = from; o < to; ++o) {
        const PaintOp& op = ops_[o];
        const DrawItem& item = list.items()[op.item];
        const PixelRect& clip = itemClip_[op.item];
        if (item.kind == DrawItem::Kind::Triangles) {
            // A mesh wholly over unchanged tiles is stepped over at once.
            if (o == from || ops_[o - 1].item != op.item) {
                const Bounds& b = itemBounds_[op.item];
                if (!touched(mask, clip, b.x0, b.y0, b.x1, b.y1)) {
                    while (o + 1 < to && ops_[o + 1].item == op.item) ++o;
                    // o rests on the item's last op here, and the loop's own increment moves on to
                    // the next item.
                    continue;
                }
            }
            const RasterVertex* v = raster_.data() + item.first;
            const int* idx = is.data() + item.indexFirst + op.index;
            if (op.rim) {
                // The second triangle repeats the first and third corners, so only its last index,
                // 5, adds a new one.
                const RasterVertex* quad[4] = {&v[idx[0]], &v[idx[1]], &v[idx[2]], &v[idx[5]]};
                AlphaPlane plane;
                // When there is no plane or fillConvex declines the shape, the op falls through to
                // the triangle loop below.
                if (alphaPlane(*quad[0], *quad[1], *quad[2], plane) && fillConvex(into, mask, clip, quad, 4, plane))
                    continue;
            } else if (op.count > 1) {
                // The shared corner and the first outer point, then the last corner of each
                // triangle: a count of 3 gives 5 points.
                fan_.clear();
                fan_.push_back(&v[idx[0]]);
                fan_.push_back(&v[idx[1]]);
                for (uint32_t i = 0; i < op.count; ++i) fan_.push_back(&v[idx[3 * i + 2]]);
                if (fillConvex(into, mask, clip, fan_.data(), static_cast<int>(fan_.size()))) continue;
            }
            for (uint32_t i = 0; i < op.count; ++i)
                fillTriangle(into, mask, clip, v[idx[3 * i]], v[idx[3 * i + 1]], v[idx[3 * i + 2]]);
        } else {
            const TextItem& ti = list.texts()[item.first];
            SDL_Color c = toSdl(ti.color);
            layoutText(ti, vp, [&](const TextBlock::Line& line, int x, int y) {
                blendCoverage(into, mask, clip, x, y, line.w, line.h, line.coverage.data(), c.r, c.g, c.b, c.a);
            });
        }
    }
}

// Finds the rendered lines of a text, or renders them. The key is only a hash, so candidates are
// compared field by field, and different texts may share a key. Colour is not part of it: the
// glyphs are white and tinted when painted.
Painter::TextBlock* Painter::textBlock(const TextItem& t, int px) {
    // Unwrapped text gets width 0, so resizing its box does not render it again.
    const float width = t.wrap ? t.box.w : 0;
    uint64_t key = std::hash<std::string_view>{}(t.text);
    auto mixIn = [&key](uint64_t v) { key = mix(key, v); };
    mixIn(static_cast<uint64_t>(px) * 2 + (t.bold ? 1 : 0));
    mixIn(std::hash<float>{}(t.size));
    mixIn(std::hash<float>{}(width));
    auto [from, to] = blocks_.equal_range(key);
    for (auto it = from; it != to; ++it) {
        TextBlock& b = it->second;
        if (b.px == px && b.bold == t.bold && b.size == t.size && b.width == width && b.text == t.text) {
            b.lastUsed = frame_;
            return &b;
        }
    }
    // Nothing is cached without a font, so the text appears once one can be opened.
    TTF_Font* f = Fonts::instance().get(px, t.bold);
    if (!f) return nullptr;
    TextBlock b;
    b.text = t.text;
    b.size = t.size;
    b.width = width;
    b.px = px;
    b.bold = t.bold;
    b.wrap = t.wrap;
    b.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    b.lastUsed = frame_;
    // Wraps in the game's own units rather than at px, so line breaks do not depend on the
    // window's scale.
    for (const std::string& line : TextMetrics::wrap(t.text, t.size, t.bold, width)) {
        // An empty line, or one that fails to render, is still added with zero size, so the lines
        // after it keep their places.
        TextBlock::Line l;
        if (!line.empty())
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                l.w = s->w;
                l.h = s->h;
                if (renderer_) {
                    l.texture = SDL_CreateTextureFromSurface(renderer_, s);
                    if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
                } else if (SDL_LockSurface(s) == 0) {
                    // White glyphs: only their alpha is kept, the item's colour tints them.
                    l.coverage.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
                    for (int y = 0; y < s->h; ++y) {
                        // Rows are found through the pitch, which may be larger than the width
                        // times 4.
                        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                           static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
                        for (int x = 0; x < s->w; ++x) {
                            Uint8 r, g, bl, a;
                            SDL_GetRGBA(row[x], s->format, &r, &g, &bl, &a);
                            l.coverage[static_cast<size_t>(y) * static_cast<size_t>(s->w) + static_cast<size_t>(x)] = a;
                        }
                    }
                    SDL_UnlockSurface(s);
                }
                SDL_FreeSurface(s);
            }
        b.lines.push_back(std::move(l));
    }
    return &blocks_.emplace(key, std::move(b))->second;
}

// Hashing and painting both go through here, so the tiles marked for a line are those it is
// painted on. Visits each line that has a picture, with its top left corner in whole pixels.
template <class Fn>
void Painter::layoutText(const TextItem& t, const Viewport& vp, Fn&& visit) {
    int px = static_cast<int>(std::lround(t.size * vp.scale));
    // Text under 3 pixels is left out altogether.
    if (px < 3) return;
    TextBlock* b = textBlock(t, px);
    if (!b) return;
    float lineH = b->lineSkip * t.lineSpacing;
    float total = lineH * static_cast<float>(b->lines.size());
    float bx = t.box.x * vp.scale + vp.offsetX, by = t.box.y * vp.scale + vp.offsetY;
    float bw = t.box.w * vp.scale, bh = t.box.h * vp.scale;
    // In a box at 100 with height 60, two lines of 20 start at 100 for Top, 110 for Middle and 120
    // for the bottom.
    float y = t.valign == TextVAlign::Top ? by : t.valign == TextVAlign::Middle ? by + (bh - total) * 0.5f : by + bh - total;
    for (const TextBlock::Line& line : b->lines) {
        if (line.w > 0 && line.h > 0 && (line.texture || !line.coverage.empty())) {
            float w = static_cast<float>(line.w);
            float x = t.align == TextAlign::Left ? bx : t.align == TextAlign::Center ? bx + (bw - w) * 0.5f : bx + bw - w;
            // Whole pixels keep the glyphs from being smeared between neighbours.
            visit(line, static_cast<int>(std::round(x)), static_cast<int>(std::round(y)));
        }
        // Advances for skipped lines too, which is how an empty line leaves its gap.
        y += lineH;
    }
}

void Painter::paintText(const TextItem& t, const Viewport& vp) {
    SDL_Color c = toSdl(t.color);
    layoutText(t, vp, [&](const TextBlock::Line& line, int x, int y) {
        // Tint and alpha are set before each copy because items of different colours can share one
        // cached texture.
        SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(line.texture, c.a);
        SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(line.w), static_cast<float>(line.h)};
        SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
    });
}

}  // namespace engine::sdl
