#pragma once
#include "engine/core/Component.h"

namespace engine {

struct Ray3 {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// Looks along its object's forward (+z) with its up (+y). The play field is the x-y plane seen from negative z.
// Screen points are pixels with the origin at the top left; their z is the depth along the camera's forward.
class Camera : public Component {
    MD_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60;       // vertical, degrees (perspective)
    float orthographicSize = 5;   // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.12f, 0.13f, 0.16f, 1};

    // The first active, enabled camera; null when the scene has none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vec3 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec3 screen) const;
    Ray3 screenPointToRay(Vec2 screen) const;
    // Screen pixels per world unit at a depth in front of the camera.
    float pixelsPerUnit(float depth) const;
    // Depth along the forward axis of a world point.
    float depthOf(Vec3 world) const;

    // Reflection entry points (the runner's `call`): screen x, y and depth to world, and back.
    Vec3 ScreenToWorldPoint(Vec3 screen) { return screenToWorld(screen); }
    Vec3 WorldToScreenPoint(Vec3 world) { return worldToScreen(world); }
};

}  // namespace engine
