/*
 * Converts points between world space and screen pixels for a perspective or orthographic view.
 * Both directions go through camera-local space, where z is depth, and share one half-height
 * helper, so they undo each other for points in front of the camera. The screen size is read from
 * the engine on each call, so results follow a resize.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

void Camera::describe(ClassBuilder<Camera>& c) {
    c.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
}

Camera* Camera::main() {
    for (Camera* c : findAll<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

// At least 1, so the divisions by width and height below stay finite with a zero-sized screen.
int Camera::pixelWidth() const { return std::max(1, Engine::current().screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, Engine::current().screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// Half the visible height in world units. At 60 degrees and depth 10 it is 10 * tan(30°), about
// 5.77; the clamp keeps the tangent positive and finite.
static float halfHeightAt(const Camera& c, float depth) {
    if (c.orthographic) return c.orthographicSize;
    float fov = std::clamp(c.fieldOfView, 1.0f, 179.0f);
    return depth * std::tan(fov * 0.5f * kDeg2Rad);
}

float Camera::depthOf(Vec3 world) const {
    return transform().rotation().inverse().rotate(world - transform().position()).z;
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec3 local = transform().rotation().inverse().rotate(world - transform().position());
    float hh = halfHeightAt(*this, local.z);
    if (!orthographic && local.z <= 1e-6f) return {0, 0, local.z};  // behind the camera
    float hw = hh * aspect();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // Normalised coordinates run from -1 to 1 with y up, so y is flipped: local.y equal to hh
    // lands on pixel row 0.
    float ndcX = hw != 0 ? local.x / hw : 0, ndcY = hh != 0 ? local.y / hh : 0;
    return {(ndcX + 1) * 0.5f * w, (1 - ndcY) * 0.5f * h, local.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    float ndcX = screen.x / w * 2 - 1, ndcY = 1 - screen.y / h * 2;
    float hh = halfHeightAt(*this, screen.z);
    Vec3 local{ndcX * hh * aspect(), ndcY * hh, screen.z};
    return transform().position() + transform().rotation().rotate(local);
}

Ray3 Camera::screenPointToRay(Vec2 screen) const {
    if (orthographic) {
        Vec3 a = screenToWorld({screen.x, screen.y, nearClipPlane});
        return {a, transform().forward().normalized()};
    }
    // Any positive depth gives the same direction, since all points under one pixel lie on one
    // line through the camera.
    Vec3 far = screenToWorld({screen.x, screen.y, 1});
    Vec3 o = transform().position();
    return {o, (far - o).normalized()};
}

float Camera::pixelsPerUnit(float depth) const {
    float hh = halfHeightAt(*this, depth);
    return hh > 1e-6f ? static_cast<float>(pixelHeight()) * 0.5f / hh : 0;
}

}  // namespace engine
