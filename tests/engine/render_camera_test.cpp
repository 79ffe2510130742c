/*
 * Builds cameras from JSON in test engines with a chosen screen size and checks how they map
 * pixels to world points and back. Screen positions are in pixels with y = 0 at the top edge, and
 * their z is the depth along the view, in world units. Expected values come from plain
 * trigonometry on the vertical field of view, or from sending a point through both directions. A
 * camera belongs to the engine that built it, so its pointer is used only while that engine lives.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

using testing_support::sized;

namespace {
Camera* camera(TestEngine& t, const char* json) { return t.build(json)[0]->getComponent<Camera>(); }
void expectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

TEST(RenderCamera, PerspectiveScreenToWorldAtADepthAndBack) {
    TestEngine t(sized(1080, 1920));
    Camera* cam = camera(t, R"({"name": "Cam", "position": [0, 4.9, -13.5],
        "components": [{"type": "Camera", "fieldOfView": 60}]})");
    // The pointer's depth is minus the camera's z: the point lands on the play field (z = 0).
    float depth = -cam->transform().position().z;
    // The field of view is vertical, so half of 60 degrees spans the upper half of the screen:
    // 13.5 times tan(30 degrees) is about 7.79 units up, and 1080/1920 of that, about 4.38, to the
    // side.
    float halfH = depth * std::tan(30 * kDeg2Rad), halfW = halfH * 1080.0f / 1920.0f;
    struct Case {
        Vec2 screen;
        Vec3 world;
    };
    for (const Case& c : {Case{{540, 960}, {0, 4.9f, 0}}, Case{{540, 0}, {0, 4.9f + halfH, 0}},
                          Case{{0, 1920}, {-halfW, 4.9f - halfH, 0}}, Case{{810, 480}, {halfW / 2, 4.9f + halfH / 2, 0}}}) {
        Vec3 w = cam->screenToWorld({c.screen.x, c.screen.y, depth});
        expectNear(w, c.world, 1e-3f, "to world");
        expectNear(cam->worldToScreen(w), {c.screen.x, c.screen.y, depth}, 1e-2f, "back to screen");
    }
    // Deeper points spread out: the same pixel at twice the depth is twice as far from the axis.
    Vec3 near = cam->screenToWorld({0, 960, 5}), far = cam->screenToWorld({0, 960, 10});
    EXPECT_NEAR(far.x, 2 * near.x, 1e-4);
    // Half the screen, 960 pixels, covers halfH units at this depth: about 123 pixels a unit.
    EXPECT_NEAR(cam->pixelsPerUnit(depth), 960 / halfH, 1e-3);
}

TEST(RenderCamera, AspectFollowsTheScreenSize) {
    struct Case {
        int w, h;
        float aspect;
    };
    for (const Case& c : {Case{1080, 1920, 0.5625f}, Case{1080, 2160, 0.5f}, Case{1080, 2340, 1080.0f / 2340.0f},
                          Case{540, 960, 0.5625f}, Case{1920, 1080, 1920.0f / 1080.0f}}) {
        // The screen size is handed over when the engine is made, so each case gets an engine of
        // its own.
        TestEngine t(sized(c.w, c.h));
        Camera* cam = camera(t, R"({"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]})");
        EXPECT_FLOAT_EQ(cam->aspect(), c.aspect) << c.w << "x" << c.h;
        // The left edge at depth 10 lies at the half height times the aspect.
        Vec3 left = cam->screenToWorld({0, c.h / 2.0f, 10});
        EXPECT_NEAR(left.x, -10 * std::tan(30 * kDeg2Rad) * c.aspect, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(RenderCamera, TurnedAndOrthographicCamerasRoundTrip) {
    TestEngine t;
    Camera* turned = camera(t, R"({"name": "Turned", "position": [1, 7.2, -8.5], "rotation": [30, 10, 5],
        "components": [{"type": "Camera", "fieldOfView": 45}]})");
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 3, 1}, Vec3{-1, 5, 4}}) {
        Vec3 s = turned->worldToScreen(p);
        ASSERT_GT(s.z, 0);
        expectNear(turned->screenToWorld(s), p, 1e-3f, "turned");
    }
    Camera* ortho = camera(t, R"({"name": "Ortho", "position": [0, 0, -5],
        "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 4}]})");
    // orthographicSize is half the view's height, so 8 units share the 960 pixels of the default
    // screen: 120 a unit, whatever the depth.
    EXPECT_FLOAT_EQ(ortho->pixelsPerUnit(1), 960 / 8.0f);
    expectNear(ortho->screenToWorld({270, 0, 5}), {0, 4, 0}, 1e-4f, "ortho top");
    expectNear(ortho->screenToWorld({270, 0, 50}), {0, 4, 45}, 1e-4f, "ortho ignores depth for x and y");
    // A ray through the centre of a perspective view runs along the forward axis.
    Ray3 ray = turned->screenPointToRay({270, 480});
    expectNear(ray.direction, turned->transform().forward(), 1e-4f, "centre ray");
}
