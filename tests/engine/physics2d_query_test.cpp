// Ray casts and circle overlaps.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/physics2d_support.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Physics2DQueries : public PhysicsTest {
protected:
    // A static unit box on a layer.
    SceneObject* block(const std::string& name, float x, float y, int layer, bool trigger = false) {
        return one(R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
                   std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "components": [
                   {"type": "BoxCollider", "isTrigger": )" + (trigger ? "true" : "false") + "}]}");
    }
};

}  // namespace

TEST_F(Physics2DQueries, RayHitsTheNearestEnabledSolidColliderTheMaskAllows) {
    // Straight down from y = 10 the ray passes, in order: a trigger, an "Ignore Raycast" block, and blocks on
    // layers 8, 9 and 0.
    block("Sensor", 0, 8, 0, true);
    block("Ignored", 0, 6, Physics2D::kIgnoreRaycastLayer);
    SceneObject* l8 = block("L8", 0, 4, 8);
    block("L9", 0, 2, 9);
    block("Ground", 0, 0, 0);
    struct Case {
        const char* what;
        int mask;
        const char* hit;
    } cases[] = {
        {"default mask", Physics2D::kDefaultRaycastLayers, "L8"},
        {"all layers", Physics2D::kAllLayers, "Ignored"},
        {"layer 8 masked off", Physics2D::kDefaultRaycastLayers & ~(1 << 8), "L9"},
        {"only layer 0", 1, "Ground"},
        {"nothing", 0, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit2D h = Physics2D::raycast({0, 10}, {0, -1}, Physics2D::kUnlimited, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h);
        EXPECT_EQ(h.object->name(), c.hit);
    }
    RaycastHit2D h = Physics2D::raycast({0, 10}, {0, -2});
    EXPECT_NEAR(h.point.y, 4.5f, 1e-4f);
    EXPECT_NEAR(h.point.x, 0.0f, 1e-6f);
    EXPECT_NEAR(h.distance, 5.5f, 1e-4f);
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-5f);
    // Too short a ray sees nothing.
    EXPECT_FALSE(Physics2D::raycast({0, 10}, {0, -1}, 5.0f));
    // Disabled colliders are passed through.
    l8->getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(Physics2D::raycast({0, 10}, {0, -1}).object->name(), "L9");
}

TEST_F(Physics2DQueries, RayStartingInsideAColliderHitsItAtOnce) {
    SceneObject* b = block("Inside", 0, 0, 0);
    block("Beyond", 0, -3, 0);
    RaycastHit2D h = Physics2D::raycast({0.2f, 0.1f}, {0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.object, b);
    EXPECT_EQ(h.distance, 0.0f);
    EXPECT_EQ(h.point, Vec2(0.2f, 0.1f));
    EXPECT_EQ(h.normal, Vec2(0, 1));
    // Inside a trigger does not count.
    block("Zone", 10, 0, 0, true);
    EXPECT_FALSE(Physics2D::raycast({10, 0}, {1, 0}, 5.0f));
    // No direction, no ray.
    EXPECT_FALSE(Physics2D::raycast({0, 5}, {0, 0}));
}

TEST_F(Physics2DQueries, CircleOverlapUsesTheRealShapes) {
    SceneObject* wide = one(R"({"name": "Wide", "components": [{"type": "BoxCollider", "size": [10, 1]}]})");
    // Rotated 45 degrees: its bounding box reaches (0.7, 0.7) from its centre, the shape does not.
    one(R"({"name": "Diamond", "position": [20, 0, 0], "rotation": 45, "components": [{"type": "BoxCollider"}]})");
    one(R"({"name": "Hidden", "layer": 2, "position": [-4, 5, 0], "components": [{"type": "CircleCollider"}]})");
    SceneObject* sensor =
        one(R"({"name": "Sensor", "position": [4, 1, 0], "components": [{"type": "CircleCollider", "isTrigger": true}]})");
    // The wide box's centre is 4 away; its edge is within reach.
    auto found = Physics2D::overlapCircle({4, 0.8f}, 0.5f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE((found[0] == wide->getComponent<Collider2D>() && found[1] == sensor->getComponent<Collider2D>()) ||
                (found[1] == wide->getComponent<Collider2D>() && found[0] == sensor->getComponent<Collider2D>()));
    EXPECT_TRUE(Physics2D::overlapCircle({20.6f, 0.6f}, 0.1f).empty());
    EXPECT_EQ(Physics2D::overlapCircle({20.3f, 0.3f}, 0.1f).size(), 1u);
    // "Ignore Raycast" is left out by default, found when asked for.
    EXPECT_TRUE(Physics2D::overlapCircle({-4, 5}, 0.2f).empty());
    EXPECT_EQ(Physics2D::overlapCircle({-4, 5}, 0.2f, Physics2D::kAllLayers).size(), 1u);
    // Disabled colliders are not found.
    wide->getComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(Physics2D::overlapCircle({4, 0.8f}, 0.5f).size(), 1u);
}
