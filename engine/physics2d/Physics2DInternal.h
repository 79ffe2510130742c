#pragma once
// Box2D glue shared by the physics sources; nothing outside engine/physics2d includes it.
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

class Body2D;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
// Box2D asserts on a position or angle that is not finite: whatever put one on an object, it never gets there.
inline bool finitePose(Vec3 p, float angle) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle); }
void warnNonFinitePose(const SceneObject& o);
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* colliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}
inline Body2D* bodyOf(const b2Body* b) {
    return b ? reinterpret_cast<Body2D*>(const_cast<b2Body*>(b)->GetUserData().pointer) : nullptr;
}

// Collects a collider's shapes, mapping its object's local units into its body's frame.
class ShapeBuilder {
public:
    struct Shape {
        bool circle = false;
        b2PolygonShape polygon;
        b2CircleShape round;
    };

    explicit ShapeBuilder(const ShapeFrame& f) : frame_(f) {}

    // Points in local units; a convex outline of up to 8 points (hull taken), the skin radius in local units.
    bool addPolygon(const Vec2* points, int count, float skin = 0);
    bool addBox(Vec2 center, Vec2 size, float skin = 0);
    bool addCircle(Vec2 center, float radius);

    const std::vector<Shape>& shapes() const { return shapes_; }
    Vec2 map(Vec2 local) const;
    float mapLength(float local) const;
    // A reason when a shape was left out (too small, degenerate, too many points).
    const char* problem() const { return problem_; }
    void fail(const char* why) { problem_ = why; }

private:
    ShapeFrame frame_;
    std::vector<Shape> shapes_;
    const char* problem_ = nullptr;
};

}  // namespace engine
