// The software painter: triangles of one mesh meet without seams, and a repaint of only the changed tiles leaves
// the same pixels as painting everything.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/platform/sdl/SdlPainter.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t at(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
    bool same(const Surface& o) const {
        return std::memcmp(s->pixels, o.s->pixels, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)) == 0;
    }
};

// A backdrop, a translucent octagon (a fan of triangles sharing edges) and an opaque square at `squareX`.
DrawList scene(float squareX) {
    DrawList l;
    l.setSize(200, 120);
    l.clearColor = {0.2f, 0.3f, 0.4f, 1};
    l.addRectGradient({0, 0, 200, 120}, {0.9f, 0.9f, 1, 1}, {0.1f, 0.2f, 0.3f, 1});
    Vec2 oct[8];
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f;
        oct[i] = {60 + 40 * std::cos(a), 60 + 40 * std::sin(a)};
    }
    l.addPolygon(oct, {1, 0, 0, 0.5f}, false);
    l.addRect({squareX, 40, 20, 20}, {0, 1, 0, 1});
    return l;
}

sdl::Viewport fit(const DrawList& l) { return sdl::Viewport::fit(l.width(), l.height(), l.width(), l.height()); }

}  // namespace

TEST(WindowPainter, TranslucentMeshHasNoSeams) {
    DrawList l;
    l.setSize(200, 120);
    l.clearColor = {0, 0, 0, 1};
    Vec2 oct[8];
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f + 0.1f;
        oct[i] = {100 + 50 * std::cos(a), 60 + 50 * std::sin(a)};
    }
    l.addPolygon(oct, {1, 1, 1, 0.5f}, false);
    Surface out(200, 120);
    sdl::Painter p(out.s);
    p.paint(l, fit(l), true);
    // Every pixel well inside is blended once: one shade, never a brighter line where triangles meet.
    const uint32_t inside = out.at(100, 60);
    int covered = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t c = out.at(x, y);
            if (c == 0xFF000000u) continue;
            EXPECT_EQ(c, inside) << x << "," << y;
            ++covered;
        }
    EXPECT_NEAR(covered, 7071, 150);  // the octagon's area, 2 sqrt(2) r^2
}

TEST(WindowPainter, ChangedTilesAloneRepaintToTheWholePicture) {
    Surface inc(200, 120), whole(200, 120);
    sdl::Painter incremental(inc.s), fresh(whole.s);
    DrawList a = scene(20), b = scene(150);
    incremental.paint(a, fit(a));
    EXPECT_EQ(incremental.changed().size(), 1u);  // the first paint is all of it

    incremental.paint(a, fit(a));
    EXPECT_TRUE(incremental.changed().empty());

    incremental.paint(b, fit(b));
    fresh.paint(b, fit(b), true);
    EXPECT_TRUE(inc.same(whole));
    // Only the square's old and new places were painted: not the octagon's far side nor the right edge.
    ASSERT_FALSE(incremental.changed().empty());
    auto touches = [&](int x, int y) {
        for (const auto& r : incremental.changed())
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
        return false;
    };
    EXPECT_TRUE(touches(25, 45));
    EXPECT_TRUE(touches(155, 45));
    EXPECT_FALSE(touches(60, 100));
    EXPECT_FALSE(touches(199, 110));
}

TEST(WindowPainter, ASpritesFansCoverWhatTheirTrianglesCover) {
    // A convex and a concave outline, see-through, as a sprite (its fans painted as polygons) and as the same
    // triangles one by one; and its soft rims painted as quads and as their triangles.
    std::string convex, concave;
    for (int i = 0; i < 11; ++i) {
        float a = static_cast<float>(i) * 0.5712f + 0.3f, r = i % 2 ? 0.4f : 0.9f;
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s[%.4f,%.4f]", i ? "," : "", -1.2f + std::cos(a), 0.9f * std::sin(a));
        convex += buf;
        std::snprintf(buf, sizeof buf, "%s[%.4f,%.4f]", i ? "," : "", 1.3f + r * std::cos(a), r * std::sin(a));
        concave += buf;
    }
    ReadContext ctx("test");
    auto sprite = Sprite::fromJson(Json::parse(R"({"shapes": [{"type": "polygon", "points": [)" + convex +
                                               R"(], "fill": "#E0C03099"}, {"type": "polygon", "points": [)" + concave +
                                               R"(], "fill": "#3060E0B0"}]})"),
                                   ctx);
    ASSERT_TRUE(sprite) << ctx.errorText();
    DrawList fans;
    fans.setSize(200, 120);
    fans.clearColor = {0, 0, 0, 1};
    fans.addSprite(*sprite, {3.3f, 5.6f, 193.1f, 108.7f});
    DrawList loose;
    loose.setSize(200, 120);
    loose.clearColor = fans.clearColor;
    for (const DrawItem& item : fans.items())
        for (uint32_t k = 0; k < item.indexCount; k += 3) {
            const int* idx = fans.indices().data() + item.indexFirst + k;
            const DrawVertex* v = fans.vertices().data() + item.first;
            loose.addTriangle(v[idx[0]], v[idx[1]], v[idx[2]]);
        }
    // Backwards, no two triangles join: each soft rim's quad is painted as its two triangles.
    DrawList single;
    single.setSize(200, 120);
    single.clearColor = fans.clearColor;
    for (size_t k = loose.vertices().size(); k >= 3; k -= 3) {
        const DrawVertex* v = loose.vertices().data() + k - 3;
        single.addTriangle(v[0], v[1], v[2]);
    }
    Surface a(200, 120), b(200, 120), c(200, 120);
    sdl::Painter pa(a.s), pb(b.s), pc(c.s);
    pa.paint(fans, fit(fans), true);
    pb.paint(loose, fit(loose), true);
    pc.paint(single, fit(single), true);
    EXPECT_TRUE(a.same(b));
    EXPECT_NE(a.at(40, 60), 0xFF000000u);
    EXPECT_NE(a.at(150, 60), 0xFF000000u);
    // The quads' alpha comes from one plane where the triangles have two: a step of rounding at most.
    int rimPixels = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = a.at(x, y), q = c.at(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_LE(std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)), 1)
                    << x << "," << y;
            if (p != 0xFF000000u && p != a.at(40, 60) && p != a.at(150, 60)) ++rimPixels;
        }
    EXPECT_GT(rimPixels, 100);
}
