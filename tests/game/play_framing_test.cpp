// How the play scenes look through their camera on the screen shapes the game supports: the board is framed,
// the claw's sweep stays clear of the HUD, the game-over glide zooms and the skins view brings the claw close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/GameManager.h"
#include "game/screens/UIManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;

namespace {

// The default edges are inverted, so the first add sets all four and later ones only widen them. A
// box that got no points overlaps nothing, because its x0 of 1e9 is never below another box's x1.
struct Box2 {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    // Strict comparisons: boxes that merely share an edge do not overlap.
    bool overlaps(const Box2& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box2 shifted(float dx) const { return {x0 + dx, y0, x1 + dx, y1}; }
};

std::ostream& operator<<(std::ostream& os, const Box2& b) {
    return os << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

// Screen pixels covered by the pictures on an object and below it (the aim line reaches to the floor: left out).
Box2 onScreen(engine::SceneObject& o) {
    engine::Camera* cam = engine::Camera::main();
    Box2 b;
    for (engine::Renderer* r : o.getComponentsInChildren<engine::Renderer>()) {
        if (dynamic_cast<engine::LineRenderer*>(r)) continue;
        engine::Bounds w = r->bounds();
        engine::Vec3 lo = w.min(), hi = w.max();
        // Only the corners at the smallest z are projected. The camera stands at negative z, so
        // this is the face nearest to it, which perspective draws largest.
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y}) {
                engine::Vec3 s = cam->worldToScreen({x, y, lo.z});
                b.add(s.x, s.y);
            }
    }
    return b;
}

// A missing object records a failure and gives back the empty box, so the test goes on to its
// other checks instead of crashing.
Box2 uiOnScreen(const std::string& path) {
    engine::SceneObject* o = engine::findObject(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    auto* rt = o->getComponent<engine::RectTransform>();
    engine::UiPlacement p = engine::uiPlacement(*o);
    if (!rt || !p.canvas) return {};
    engine::UiRect r = p.canvas->toScreen(rt->canvasRect());
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

struct Shape {
    int w, h;
};
// Width over height is 0.5625 for the first two, exactly 0.5 for the third, about 0.46 for the
// fourth and 0.75 for the last. The camera's fixed place is therefore checked on the first, second
// and last only, and the 16/9 cut sends just the last to the height check (1536 * 16 / 9 = 2730,
// more than 2048).
const Shape kShapes[] = {{540, 960}, {1080, 1920}, {1080, 2160}, {1080, 2340}, {1536, 2048}};
const char* kScenes[] = {"ZandelScene", "MuscleScene", "DinoScene", "DogsScene", "GigaScene", "TobboScene"};

// Brings up an engine of the given screen size with one scene running. The build list has to be
// loaded before a scene is asked for by name, and the five frames let the scene run before
// anything is measured.
struct Loaded {
    testing_support::TestEngine eng;
    explicit Loaded(Shape s, const char* scene) : eng(testing_support::sized(s.w, s.h)) {
        std::string err;
        EXPECT_TRUE(eng->scenes().loadBuildList(err)) << err;
        EXPECT_TRUE(eng->scenes().loadNow(scene, err)) << err;
        eng.frames(5);
    }
    engine::SceneObject& obj(const char* path) {
        engine::SceneObject* o = engine::findObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The claw with the piece it holds, where it stands now.
    Box2 claw() {
        Box2 b = onScreen(obj("Claw"));
        if (Fruit* f = FruitManager::Instance->currentFruit.get()) {
            // The piece is measured separately and merged in by two opposite corners, which is
            // enough to widen a box to hold another.
            Box2 p = onScreen(f->object());
            b.add(p.x0, p.y0), b.add(p.x1, p.y1);
        }
        return b;
    }
    Box2 board() {
        Box2 b = onScreen(obj("Box/Glass/WallL"));
        Box2 r = onScreen(obj("Box/Glass/WallR")), f = onScreen(obj("Box/Glass/Floor"));
        // The left wall gives the left and top edges; the lower right corners of the other wall
        // and the floor can then only push the box right and down.
        b.add(r.x1, r.y1), b.add(f.x1, f.y1);
        return b;
    }
};

}  // namespace

TEST(PlayFraming, PerspectiveCameraAtItsWorldPlaceFramesTheBoardClearOfTheHud) {
    for (const char* scene : kScenes)
        for (Shape s : kShapes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Loaded l(s, scene);
            engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            EXPECT_FALSE(cam->orthographic);
            engine::Vec3 p = cam->transform().position();
            if (static_cast<float>(s.w) / s.h > 0.5f) {
                EXPECT_NEAR(p.x, 0, 1e-4f);
                EXPECT_NEAR(p.y, 4.9f, 1e-4f);
                EXPECT_NEAR(p.z, -13.5f, 1e-4f);
            }
            GameManager::instance->SetGameState();
            l.eng.frames(2);

            Box2 board = l.board();
            EXPECT_GE(board.x0, 0) << board;
            EXPECT_LE(board.x1, s.w) << board;
            // Phones are framed by the board's width, wider screens by its height.
            if (s.h >= s.w * 16 / 9) EXPECT_GT(board.w(), 0.65f * s.w) << "the board fills the width " << board;
            else EXPECT_GT(board.h(), 0.5f * s.h) << "the board fills the height " << board;
            EXPECT_LE(board.y1, s.h) << board;

            // The claw at both ends of its range, holding its piece.
            FruitManager* fm = FruitManager::Instance.get();
            ASSERT_NE(fm, nullptr);
            Box2 claw = l.claw();
            // Under perspective a world unit covers fewer pixels the farther away it is, so the
            // scale is taken at the claw's own depth.
            float ppu = cam->pixelsPerUnit(cam->depthOf(fm->transform().position()));
            // The claw's centre stops half a piece short of the range's end. With spatiu 3, a
            // piece 1 wide and 100 pixels per unit, the reach is (3 - 0.5) * 100 = 250 pixels.
            float reach = (fm->spatiu - 0.5f * fm->sizeOfFruit.x) * ppu;
            float centre = cam->worldToScreen(fm->transform().position()).x;
            EXPECT_GE(claw.y0, 0) << claw;
            // Screen y grows downwards, so y0 is the upper edge and this keeps the claw's lowest
            // point above the board's bottom.
            EXPECT_LT(claw.y1, board.y1) << claw;
            for (const char* hud : {"Canvas/Hud/Score", "Canvas/Hud/CoinsPill", "Canvas/Hud/OrangesPill",
                                    "Canvas/GamePanel/NextBox", "Canvas/GamePanel/NextBox/Caption"}) {
                Box2 h = uiOnScreen(hud);
                for (float end : {-reach, reach}) {
                    // The claw is not moved: its measured box is slid so that its centre lands at
                    // the middle of the screen plus or minus the reach. On a 1080 wide screen with
                    // the centre at 500 and a reach of 250, the left end shifts it by 540 - 250 -
                    // 500 = -210.
                    Box2 c = claw.shifted(s.w * 0.5f + end - centre);
                    EXPECT_FALSE(c.overlaps(h)) << hud << " " << h << " and the claw " << c;
                }
            }
            Box2 mix = uiOnScreen("Canvas/GamePanel/MixButton");
            EXPECT_FALSE(mix.overlaps(board)) << "the mix button " << mix << " and the board " << board;
        }
}

TEST(PlayFraming, GameOverGlideZoomsAndTheReviveTakesItBack) {
    for (Shape s : {Shape{540, 960}, Shape{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Loaded l(s, "ZandelScene");
        GameManager::instance->SetGameState();
        l.eng.frames(2);
        // The board itself does not change size, so its width in pixels stands for the zoom: 400
        // at rest must grow beyond 432 after the glide.
        float rest = l.board().w();
        GameManager::instance->SetGameoverState();
        l.eng.seconds(1.0);
        EXPECT_GT(l.board().w(), rest * 1.08f) << "the picture zooms in by the glide's distance";
        GameManager::instance->SetReviveStateOn();
        l.eng.frames(2);
        // Half a pixel of tolerance after only two frames: the revive puts the camera back at once
        // and does not glide.
        EXPECT_NEAR(l.board().w(), rest, 0.5f);
    }
}

TEST(PlayFraming, SkinsViewShowsTheClawLargeAboveThePanel) {
    for (Shape s : {Shape{540, 960}, Shape{1080, 1920}, Shape{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Loaded l(s, "ZandelScene");
        // Measured before the skins view opens, since this is the size the close view is compared
        // with.
        Box2 rest = l.claw();
        auto* ui = engine::findObject("Canvas")->getComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        ui->SkinsMenu();
        l.eng.frames(5);
        engine::Vec3 p = engine::Camera::main()->transform().position();
        // The same camera place is expected on all three shapes, whatever their proportions.
        EXPECT_NEAR(p.y, 7.2f, 1e-4f);
        EXPECT_NEAR(p.z, -8.5f, 1e-4f);
        Box2 claw = l.claw();
        // A claw 200 pixels high at rest must stand more than 280 high here, and the next two
        // checks keep that larger claw between the screen's top and the panel's ribbon.
        EXPECT_GT(claw.h(), rest.h() * 1.4f) << rest << " then " << claw;
        EXPECT_GE(claw.y0, 0) << claw;
        EXPECT_LT(claw.y1, uiOnScreen("Canvas/SkinsPanel/Ribbon").y0) << "the claw stands above the panel";
    }
}
