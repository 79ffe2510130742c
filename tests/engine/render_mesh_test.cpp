// Sprites drawn from their cached meshes cover what a fresh triangulation covers, at any rotation, mirror and
// scale, and the cache stays small.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> sprite() {
    ReadContext ctx("test.json");
    // A filled disc with an outline (two parts), a turned rounded box, and a closed arc (a ring).
    auto sp = Sprite::fromJson(Json::parse(R"({"shapes": [
        {"type": "circle", "center": [0, 0], "radius": 1, "fill": "#ff8000", "outline": "#402000", "outlineWidth": 0.1},
        {"type": "box", "center": [0.3, -0.2], "size": [0.8, 0.4], "radius": 0.1, "rotation": 20, "fill": "#ffffff"},
        {"type": "arc", "center": [0, 0], "radius": 0.6, "from": 0, "to": 360, "width": 0.1, "color": "#000000"}]})"),
                               ctx);
    EXPECT_TRUE(sp) << ctx.errorText();
    return sp;
}

// Painted area (opaque triangles) and the bounds of everything painted.
struct Coverage {
    double area = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Coverage coverage(const DrawList& list) {
    Coverage c;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const DrawItem& item : list.items()) {
        if (item.kind != DrawItem::Kind::Triangles) continue;
        for (uint32_t k = 0; k + 2 < item.indexCount; k += 3) {
            const DrawVertex* t[3];
            for (int j = 0; j < 3; ++j) t[j] = &v[item.first + static_cast<uint32_t>(idx[item.indexFirst + k + j])];
            for (auto* p : t) {
                c.x0 = std::min(c.x0, p->pos.x);
                c.y0 = std::min(c.y0, p->pos.y);
                c.x1 = std::max(c.x1, p->pos.x);
                c.y1 = std::max(c.y1, p->pos.y);
            }
            if (t[0]->color.a > 0 && t[1]->color.a > 0 && t[2]->color.a > 0) {
                Vec2 a = t[1]->pos - t[0]->pos, b = t[2]->pos - t[0]->pos;
                c.area += std::fabs(a.x * b.y - a.y * b.x) * 0.5;
            }
        }
    }
    return c;
}

}  // namespace

TEST(SpriteMeshes, CoverWhatAFreshTriangulationCovers) {
    auto sp = sprite();
    ASSERT_TRUE(sp);
    // Thinning may move an outline by a quarter pixel: a few percent of the area of a shape a few pixels wide.
    struct Case {
        const char* what;
        float degrees, sx, sy, areaShare;
    } cases[] = {
        {"upright, 40 px a unit", 0, 40, 40, 0.01f},
        {"turned", 33, 40, 40, 0.01f},
        {"mirrored and turned", 120, -40, 40, 0.01f},
        {"squashed", 10, 60, 30, 0.01f},
        {"tiny", 0, 4, 4, 0.05f},
    };
    for (const Case& c : cases) {
        float r = c.degrees * kDeg2Rad;
        // Screen y runs down, as the camera maps it.
        Vec2 ax{std::cos(r) * c.sx, std::sin(r) * c.sx}, ay{std::sin(r) * c.sy, -std::cos(r) * c.sy};
        SpriteMapping map{{300, 400}, ax, ay};
        ASSERT_TRUE(map.orthogonal()) << c.what;
        DrawList fresh, cached;
        paintSprite(fresh, *sp, [&](Vec2 p) { return map.apply(p); }, Color{1, 1, 1, 1}, std::fabs(c.sy));
        paintSpriteMesh(cached, *sp, map, Color{1, 1, 1, 1});
        Coverage a = coverage(fresh), b = coverage(cached);
        EXPECT_NEAR(b.area, a.area, a.area * c.areaShare + 1) << c.what;
        EXPECT_NEAR(b.x0, a.x0, 0.3f) << c.what;
        EXPECT_NEAR(b.y0, a.y0, 0.3f) << c.what;
        EXPECT_NEAR(b.x1, a.x1, 0.3f) << c.what;
        EXPECT_NEAR(b.y1, a.y1, 0.3f) << c.what;
        EXPECT_LT(cached.vertices().size(), fresh.vertices().size()) << c.what << ": shared and thinned vertices";
    }
}

TEST(SpriteMeshes, BuiltOncePerSizeAndKeptFew) {
    auto sp = sprite();
    ASSERT_TRUE(sp);
    DrawList list;
    for (int frame = 0; frame < 10; ++frame) {
        float turn = static_cast<float>(frame) * 0.3f;
        SpriteMapping map{{100, 100}, {40 * std::cos(turn), 40 * std::sin(turn)}, {40 * std::sin(turn), -40 * std::cos(turn)}};
        paintSpriteMesh(list, *sp, map, Color{1, 1, 1, 1});
    }
    EXPECT_EQ(sp->meshes.size(), 1u) << "moving and turning reuses the mesh";
    for (int step = 0; step < 200; ++step) {
        float s = 1 + static_cast<float>(step);  // a swell from 1 to 200 px a unit
        paintSpriteMesh(list, *sp, {{100, 100}, {s, 0}, {0, -s}}, Color{1, 1, 1, 1});
    }
    EXPECT_LE(sp->meshes.size(), 24u) << "a sweep of sizes keeps a bounded number";
    SpriteMapping sheared{{0, 0}, {40, 0}, {10, -40}};
    EXPECT_FALSE(sheared.orthogonal()) << "a shear takes the fresh path";
}

TEST(SpriteMeshes, ASlantedSpriteUnderPerspectiveUsesThePlanesExactMap) {
    auto sp = sprite();
    ASSERT_TRUE(sp);
    // A plane seen at a slant: a projective map, as a perspective camera gives one.
    auto project = [](Vec2 p) {
        float w = 1 + 0.002f * p.x - 0.001f * p.y;
        return Vec2{(300 + 40 * p.x) / w, (400 - 42 * p.y) / w};
    };
    const float r = 1;
    const Vec2 q[4] = {project({-r, -r}), project({r, -r}), project({r, r}), project({-r, r})};
    SpriteMapping map;
    ASSERT_TRUE(SpriteMapping::throughCorners(r, q, map));
    for (Vec2 p : {Vec2{0, 0}, Vec2{0.7f, -0.3f}, Vec2{-0.9f, 0.9f}, Vec2{0.2f, 0.5f}}) {
        EXPECT_NEAR(map.apply(p).x, project(p).x, 1e-2f);
        EXPECT_NEAR(map.apply(p).y, project(p).y, 1e-2f);
    }
    ASSERT_TRUE(map.orthogonal());
    DrawList fresh, cached;
    paintSprite(fresh, *sp, project, Color{1, 1, 1, 1}, 42);
    paintSpriteMesh(cached, *sp, map, Color{1, 1, 1, 1});
    Coverage a = coverage(fresh), b = coverage(cached);
    EXPECT_NEAR(b.area, a.area, a.area * 0.01 + 1);
    EXPECT_NEAR(b.x0, a.x0, 0.5f);
    EXPECT_NEAR(b.y1, a.y1, 0.5f);
    const Vec2 edgeOn[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_FALSE(SpriteMapping::throughCorners(r, edgeOn, map)) << "a plane seen edge-on has no map";
}
