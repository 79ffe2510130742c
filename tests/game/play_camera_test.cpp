/*
 * Tests where the camera rests on different screen shapes, how it glides forward at a game over
 * and how a revive puts it back. The tests share one scene, change state through its GameManager
 * and read the camera's position after advancing time.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/play/CameraManager.h"
#include "game/play/GameManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Tests pick the roots by position, the game first and the camera second, so their order matters.
// The glide adds 2 to z over 1 s.
const char* kCameraScene = R"([
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "Main Camera", "position": [1, 2, -10],
   "components": [{"type": "Camera"}, {"type": "CameraManager", "moveDistance": 2, "moveDuration": 1}]}])";

struct Screen {
    int w, h;
    engine::Vec3 expected;
};

void expectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct CameraFixture : ::testing::Test {
    // 1080 / 1920 is 0.5625, above the 0.5 limit, so the camera rests at z -13.5 here and not at
    // the scene's -10.
    TestEngine eng{TestEngineOptions{.assets = {}, .width = 1080, .height = 1920}};
    engine::SceneObject* cam = nullptr;
    GameManager* gm = nullptr;
    void SetUp() override {
        auto roots = eng.build(kCameraScene);
        gm = roots[0]->getComponent<GameManager>();
        cam = roots[1];
    }
    float z() const { return cam->transform().position().z; }
};

}  // namespace

TEST(CameraManagerTest, FramingByScreenShape) {
    const Screen screens[] = {
        {1080, 1920, {0, 4.9f, -13.5f}},  // 0.5625: wider than the limit
        {1080, 2160, {1, 2, -10}},        // exactly 0.5 keeps the scene's place
        {1080, 2340, {1, 2, -10}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TestEngine eng(TestEngineOptions{.assets = {}, .width = s.w, .height = s.h});
        auto roots = eng.build(kCameraScene);
        expectNear(roots[1]->transform().position(), s.expected);
        expectNear(roots[1]->getComponent<CameraManager>()->StartPos(), s.expected);
    }
}

TEST_F(CameraFixture, GlideFollowsScaledTimeAndEndsOnTarget) {
    const float start = -13.5f;
    gm->SetGameoverState();
    EXPECT_NEAR(z(), start, 1e-4f) << "the first step is at the resting place";
    eng.seconds(0.5);
    // Half the duration gives half the distance, 1 of 2 units; the wide tolerance allows for the
    // glide moving in whole frames.
    EXPECT_NEAR(z(), start + 1, 0.05f);
    engine::Time::setScale(0);
    eng.seconds(0.5);
    EXPECT_NEAR(z(), start + 1, 0.05f) << "stands still while time is stopped";
    engine::Time::setScale(1);
    // Together with the first half second this is 1.1 s of scaled time, past the end of the glide,
    // so the exact target is expected without overshoot.
    eng.seconds(0.6);
    EXPECT_NEAR(z(), start + 2, 1e-4f);
    eng.seconds(0.5);
    EXPECT_NEAR(z(), start + 2, 1e-4f);
}

TEST_F(CameraFixture, ReviveReturnsAtOnceMidwayOrAfterAndGlideDoesNotResume) {
    // After 0.5 s the glide is halfway, near -12.5; after 1.5 s it has finished at -11.5. Both lie
    // beyond the -13 checked below.
    for (double before : {0.5, 1.5}) {
        SCOPED_TRACE(before);
        gm->SetGameoverState();
        eng.seconds(before);
        EXPECT_GT(z(), -13.0f);
        gm->SetReviveStateOn();
        EXPECT_NEAR(z(), -13.5f, 1e-4f);
        // Long enough for a glide that was not stopped by the revive to show itself.
        eng.seconds(0.7);
        EXPECT_NEAR(z(), -13.5f, 1e-4f);
    }
    // A second game over after a revive glides from the resting place again.
    gm->SetGameoverState();
    eng.seconds(1.1);
    EXPECT_NEAR(z(), -11.5f, 1e-4f);
}

TEST(CameraManagerTest, OtherStatesLeaveTheCameraAlone) {
    TestEngine eng(TestEngineOptions{.assets = {}, .width = 1080, .height = 2340});
    auto roots = eng.build(kCameraScene);
    auto* gm = roots[0]->getComponent<GameManager>();
    gm->SetGameState();
    eng.seconds(0.3);
    expectNear(roots[1]->transform().position(), {1, 2, -10});
}
