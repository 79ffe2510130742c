/*
 * Checks what the render components compute rather than finished pixels: material properties,
 * world bounds, the order of a draw list, sprite outlines and error texts. Tests that need a scene
 * build it from JSON in an engine whose assets are the render fixtures, then ask the components or
 * the RenderModule for results. Sprite parsing can run without an engine; it returns null on bad
 * data and leaves the reasons in the ReadContext passed in. Components and modules belong to the
 * engine, so the pointers to them hold only while it lives.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
// The engine is built straight into the caller's variable, so it is neither copied nor moved.
// Tests rely on these assets for the sprite "ball" and the scene "Fixture".
TestEngine fixtureEngine() { return TestEngine({.assets = testing_support::testDir() / "fixtures/render"}); }

// The colours painted, in order, with repeats of one colour run together.
std::vector<Color> paintedColours(const DrawList& list) {
    // Vertices are stored in painting order, so colours A A B A come out as A B A. Neighbouring
    // shapes of one colour would melt into one run, so a test of the order needs shapes of
    // different colours.
    std::vector<Color> out;
    for (const DrawVertex& v : list.vertices())
        if (out.empty() || !(out.back() == v.color)) out.push_back(v.color);
    return out;
}
}  // namespace

TEST(RenderModel, MaterialsAreOwnCopiesWithFloatAndColourProperties) {
    TestEngine t = fixtureEngine();
    SceneObject* a = t.build(R"({"name": "Tree", "components": [{"type": "ShapeRenderer", "shape": "Cone",
        "materials": [{"name": "Leaves", "floats": {"FillRate": 1}, "colors": {"_Color": "#80ff80"}}]}]})")[0];
    auto* r = a->getComponent<ShapeRenderer>();
    Material& m = r->material();
    EXPECT_TRUE(m.hasFloat("FillRate"));
    EXPECT_FALSE(m.hasFloat("_Unlocked"));
    EXPECT_FALSE(m.hasColor("FillRate"));  // floats and colours are separate
    EXPECT_FLOAT_EQ(m.getFloat("FillRate"), 1);
    EXPECT_FLOAT_EQ(m.getFloat("Missing", 0.25f), 0.25f);
    EXPECT_EQ(m.getColor("_Color"), (Color{128 / 255.0f, 1, 128 / 255.0f, 1}));
    // Neither property was in the JSON; setting one adds it.
    m.setFloat("_Unlocked", 0.02f);
    m.setColor("_TopColor", {1, 0, 0, 1});
    EXPECT_TRUE(m.hasFloat("_Unlocked"));
    EXPECT_TRUE(m.hasColor("_TopColor"));

    // A copy of the object carries its own copy: changing it leaves the original alone.
    SceneObject* b = t->world().clone(*a, {1, 0, 0}, {});
    b->getComponent<ShapeRenderer>()->material().setFloat("FillRate", 0.3f);
    EXPECT_FLOAT_EQ(r->material().getFloat("FillRate"), 1);
    EXPECT_FLOAT_EQ(b->getComponent<ShapeRenderer>()->material().getFloat("FillRate"), 0.3f);
    // The reveal looks change what is painted: hidden is paler and fainter than shown.
    Color hidden = r->material().shade({1, 0, 0, 1});
    // The hidden colour has to be taken before this: both calls change the same material, from
    // FillRate 1 and _Unlocked 0.02 to the shown look of 0 and 1.
    r->material().setFloat("FillRate", 0);
    r->material().setFloat("_Unlocked", 1);
    EXPECT_LT(hidden.a, r->material().shade({1, 0, 0, 1}).a);
}

TEST(RenderModel, WorldBoundsOfRenderers) {
    TestEngine t = fixtureEngine();
    auto roots = t.build(R"([
        {"name": "Ball", "position": [1, 2, 0], "scale": 2, "components": [{"type": "SpriteRenderer", "sprite": "ball"}]},
        {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[-1, 0, 0], [3, -2, 1]]}]},
        {"name": "Crate", "position": [0, 0, 5], "scale": [2, 4, 6], "components": [{"type": "ShapeRenderer"}]}])");
    Bounds ball = roots[0]->getComponent<SpriteRenderer>()->bounds();
    EXPECT_NEAR(ball.center.x, 1, 1e-4);
    EXPECT_NEAR(ball.center.y, 2, 1e-4);
    EXPECT_NEAR(ball.extents.x, 2, 1e-3);  // radius 1, scaled by 2
    EXPECT_NEAR(ball.extents.y, 2, 1e-3);
    Bounds line = roots[1]->getComponent<LineRenderer>()->bounds();
    // The corner mixes axes from both points: the smallest x is from the first, the smallest y
    // from the second. The line's width adds nothing, or these exact comparisons would fail.
    EXPECT_EQ(line.min(), (Vec3{-1, -2, 0}));
    EXPECT_EQ(line.max(), (Vec3{3, 0, 1}));
    Bounds crate = roots[2]->getComponent<ShapeRenderer>()->bounds();
    EXPECT_EQ(crate.center, (Vec3{0, 0, 5}));
    EXPECT_EQ(crate.extents, (Vec3{1, 2, 3}));
}

TEST(RenderModel, ShadowDistanceIsASceneSettingAndReadable) {
    TestEngine t = fixtureEngine();
    std::string err;
    ASSERT_TRUE(t->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(t->scenes().loadNow("Fixture", err)) << err;
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance(), 42);
    RenderSettings::setShadowDistance(20);
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance(), 20);
}

TEST(RenderModel, DrawListPaintsByDepthThenSortingOrderThenUiThenOverlay) {
    TestEngine t = fixtureEngine();
    auto* render = t->module<RenderModule>();
    ASSERT_NE(render, nullptr);
    t.build(R"([
        {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Front", "position": [0, 0, 0], "components": [{"type": "ShapeRenderer", "shape": "Quad", "lit": false,
            "color": "#ff0000", "sortingOrder": 5}]},
        {"name": "Back", "position": [0, 0, 3], "components": [{"type": "ShapeRenderer", "shape": "Quad", "lit": false,
            "color": "#00ff00", "sortingOrder": 9}]},
        {"name": "Under", "position": [0.5, 0, 0], "components": [{"type": "ShapeRenderer", "shape": "Quad", "lit": false,
            "color": "#0000ff", "sortingOrder": 1}]},
        {"name": "Off", "position": [0, 0, 0], "components": [{"type": "ShapeRenderer", "shape": "Quad", "enabled": false,
            "color": "#ffffff"}]}])");
    // This hook is added before the Ui one, yet its yellow must come out last: the layer decides,
    // not the order of adding.
    int overlay = render->addDrawHook(DrawLayer::Overlay, 0, [](DrawList& l) { l.addRect({0, 0, 10, 10}, {1, 1, 0, 1}); });
    render->addDrawHook(DrawLayer::Ui, 0, [](DrawList& l) {
        l.pushAlpha(0.5f);  // left unbalanced on purpose: the next hook starts clean
        l.addRect({0, 0, 10, 10}, {0, 1, 1, 1});
    });
    DrawList list;
    render->buildDrawList(list);
    // Quads are unlit, so each run starts with its renderer's colour.
    std::vector<Color> got = paintedColours(list);
    // Back is farthest from the camera at z = -10, so it comes first although its sortingOrder is
    // 9. Under and Front share z = 0, where 1 goes before 5. The cyan keeps the pushed alpha of
    // 0.5, the yellow after it doesn't, and the disabled white quad is absent.
    std::vector<Color> want = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0.5f}, {1, 1, 0, 1}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
    render->removeDrawHook(overlay);
    // The same list is used again: four runs, not nine, show that a build starts from an empty
    // list.
    render->buildDrawList(list);
    EXPECT_EQ(paintedColours(list).size(), 4u);
}

TEST(RenderModel, SpriteDataErrorsNameTheFileAndTheShape) {
    auto dir = testing_support::makeTempDir("sprite-assets");
    testing_support::writeFile(dir / "sprites/bad.json",
                               R"({"shapes": [{"type": "circle", "radius": 1}, {"type": "blob"}, {"type": "box"}]})");
    TestEngine t({.assets = dir});
    ReadContext ctx("inline");
    // The name "bad" is looked up as sprites/bad.json in the engine's assets. One faulty shape is
    // enough to refuse the whole sprite, but reading goes on, so the blob and the incomplete box
    // are both reported.
    EXPECT_EQ(Assets::load<Sprite>("bad", ctx), nullptr);
    std::string e = ctx.errorText();
    EXPECT_NE(e.find("bad.json"), std::string::npos) << e;
    EXPECT_NE(e.find("shapes[1]"), std::string::npos) << e;
    EXPECT_NE(e.find("unknown shape type 'blob'"), std::string::npos) << e;
    EXPECT_NE(e.find("missing [x, y]"), std::string::npos) << e;
}

// A sprite whose size is given is outlined on first draw: it still fails at load on bad data, and its outlines are
// those of the same shapes loaded without a size.
TEST(RenderModel, SizedSpritesAreCheckedAtLoadAndOutlinedAlike) {
    const std::string shapes = R"("shapes": [
        {"type": "circle", "radius": 1, "fill": "#ff8000", "outline": "#402000", "outlineWidth": 0.1},
        {"type": "ellipse", "center": [0.2, 0], "radii": [0.5, 0.3], "rotation": 30, "outline": "#000000"},
        {"type": "box", "center": [0.3, -0.2], "size": [0.8, 0.4], "radius": 0.1, "rotation": 20},
        {"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "color": "#00ff00", "outline": "#0000ff"},
        {"type": "arc", "radius": 0.6, "from": 0, "to": 360, "width": 0.1},
        {"type": "stroke", "points": [[0, 0], [0.5, 0.5], [1, 0]], "width": 0.05, "closed": true},
        {"type": "face", "center": [0, 0.1], "size": 0.8, "mood": "surprised"},
        {"type": "text", "text": "7", "size": 0.4}])";
    ReadContext ctx("test.json");
    auto loose = Sprite::fromJson(Json::parse("{" + shapes + "}"), ctx);
    auto sized = Sprite::fromJson(Json::parse(R"({"size": [3, 2], )" + shapes + "}"), ctx);
    ASSERT_TRUE(loose && sized) << ctx.errorText();
    EXPECT_EQ(sized->min, (Vec2{-1.5f, -1}));
    EXPECT_EQ(sized->max, (Vec2{1.5f, 1}));
    // Asking the sized sprite for its parts is what has them outlined, so the result has to match
    // what the loose one made.
    ASSERT_EQ(sized->parts().size(), loose->parts().size());
    EXPECT_EQ(loose->parts().size(), 13u);
    for (size_t i = 0; i < loose->parts().size(); ++i) {
        EXPECT_EQ(sized->parts()[i].color, loose->parts()[i].color) << i;
        EXPECT_EQ(sized->parts()[i].outlines, loose->parts()[i].outlines) << i;
    }
    EXPECT_EQ(sized->texts.size(), 1u);

    ReadContext bad("bad.json");
    // parts() is not called here, so the unknown mood has to be caught by the load itself.
    EXPECT_EQ(Sprite::fromJson(Json::parse(R"({"size": [1, 1], "shapes": [{"type": "face", "mood": "cross"}]})"), bad),
              nullptr);
    EXPECT_NE(bad.errorText().find("unknown mood 'cross'"), std::string::npos) << bad.errorText();
}

TEST(RenderModel, LinePositionsAreGuarded) {
    TestEngine t = fixtureEngine();
    auto* lr = t.build(R"({"name": "Aim", "components": [{"type": "LineRenderer"}]})")[0]->getComponent<LineRenderer>();
    // Two positions mean indices 0 and 1. Writing past them does not grow the line, and reading
    // past them gives a zero vector.
    lr->setPositionCount(2);
    lr->setPosition(1, {0, -1, 0});
    lr->setPosition(2, {9, 9, 9});  // out of range: logged, ignored
    EXPECT_EQ(lr->getPosition(1), (Vec3{0, -1, 0}));
    EXPECT_EQ(lr->getPosition(5), (Vec3{}));
    EXPECT_TRUE(Log::contains("position index 2 out of range", LogLevel::Error));
}
