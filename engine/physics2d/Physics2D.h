#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Body2D;
class Collider2D;
class SceneObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Body2D* body = nullptr;          // the collider's body, or null when it is static
    SceneObject* object = nullptr;   // the collider's object
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;  // of the ray's length (0 for an unlimited ray)
    explicit operator bool() const { return collider != nullptr; }
};

// Queries and settings of the current engine's 2D physics. Layers are the objects' layers, 0 to 31; a mask has
// bit n set for layer n.
class Physics2D {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The nearest enabled, non-trigger collider on the ray. A ray that starts inside such a collider hits it at
    // once: distance 0, point at the origin, normal against the direction. Rounded box skins (edge radius) are not
    // seen by rays; the box itself is.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                int layerMask = kDefaultRaycastLayers);
    // Every enabled collider (triggers included) whose shape overlaps the circle, each once.
    static std::vector<Collider2D*> overlapCircle(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers);
    static void overlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
    // An enabled collider containing the point, or null.
    static Collider2D* overlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);

    // Contacts between these two colliders are ignored (or allowed again), across disable and enable of either.
    static void ignoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool isIgnoringCollision(const Collider2D* a, const Collider2D* b);
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool isIgnoringLayerCollision(int layerA, int layerB);

    static Vec2 gravity();
    static void setGravity(Vec2 g);
};

}  // namespace engine
