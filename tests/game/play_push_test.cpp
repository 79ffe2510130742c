/*
 * Checks the push that a merge gives to nearby pieces. The settings event sets the force, the
 * merge event applies it around the merge point, and one physics step turns it into a velocity
 * that can be measured. The order matters: until a setting has been raised the force is zero and a
 * merge moves nothing.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/Body2D.h"
#include "game/play/MergeManager.h"
#include "game/play/MergePushEffect.h"
#include "game/screens/SettingsManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

namespace {

const char* kPushEffect = R"({"name": "Push", "components": [{"type": "MergePushEffect", "pushRadius": 1,
                              "minMaxPushMagnitude": [2, 10]}]})";

// Gravity is off, so a body that is neither pushed nor touched stays at rest. Leaving out the
// Fruit gives an equal body that does not count as a piece.
std::string piece(const char* name, float x, float y, float radius, bool fruit = true) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0], "components": [{"type": "Body2D", "gravityScale": 0, "mass": 1},
           {"type": "CircleCollider", "radius": )" + std::to_string(radius) + "}" +
           (fruit ? R"(, {"type": "Fruit"})" : "") + "]}";
}

}  // namespace

TEST(MergePushEffectTest, SettingMapsOntoTheRangeClamped) {
    TestEngine eng;
    auto* push = eng.build(kPushEffect)[0]->getComponent<MergePushEffect>();
    EXPECT_FLOAT_EQ(push->PushMagnitude(), 0.0f) << "no push before the settings speak";
    // The force is 2 + setting * (10 - 2), so 0.5 gives 6. Settings outside 0 to 1 are clamped:
    // 1.7 gives 10 and -0.3 gives 2.
    const std::pair<float, float> cases[] = {{0.0f, 2}, {0.5f, 6}, {1.0f, 10}, {1.7f, 10}, {-0.3f, 2}};
    for (auto [setting, force] : cases) {
        SettingsManager::onPushMagnitudeChanged.raise(setting);
        EXPECT_FLOAT_EQ(push->PushMagnitude(), force) << "setting " << setting;
    }
}

TEST(MergePushEffectTest, PushesPiecesOutwardsByCollidersInTheCircle) {
    TestEngine eng;
    // The indices used below follow this order, with the effect itself at 0. No two bodies
    // overlap, so contacts do not disturb the speeds. Big has its centre 2.5 away, yet with radius
    // 2 it reaches to 0.5 from the merge point, inside the push radius of 1. Far comes no nearer
    // than 3 - 0.3 = 2.7.
    auto roots = eng.build("[" + std::string(kPushEffect) + "," + piece("Right", 0.8f, 0, 0.3f) + "," +
                           piece("Centre", 0, 0, 0.3f) + "," + piece("Far", 0, 3, 0.3f) + "," +
                           piece("Big", -2.5f, 0, 2.0f) + "," + piece("NotAPiece", 0, -0.8f, 0.3f, false) + "]");
    SettingsManager::onPushMagnitudeChanged.raise(0.5f);  // force 6
    MergeManager::onMergeProcessed.raise(FruitType::Trei, {0, 0});
    eng.frames(1, 0.02);  // one physics step carries the force
    auto v = [&](int i) { return roots[static_cast<size_t>(i)]->getComponent<engine::Body2D>()->velocity(); };
    EXPECT_GT(v(1).x, 0.0f);
    EXPECT_NEAR(v(1).y, 0.0f, 1e-4f);
    EXPECT_NEAR(v(1).x, 6 * 0.02f, 0.01f) << "a continuous force over one 0.02 s step on mass 1";
    EXPECT_NEAR(v(2).length(), 0.0f, 1e-5f) << "a centre on the merge point gets no direction";
    EXPECT_NEAR(v(3).length(), 0.0f, 1e-5f) << "outside the radius";
    EXPECT_LT(v(4).x, 0.0f) << "a large piece whose collider reaches into the circle is pushed";
    EXPECT_NEAR(v(5).length(), 0.0f, 1e-5f) << "only pieces are pushed";
}

TEST(MergePushEffectTest, WithoutSettingsMergesPushNothing) {
    TestEngine eng;
    auto roots = eng.build("[" + std::string(kPushEffect) + "," + piece("Right", 0.5f, 0, 0.3f) + "]");
    // The piece lies 0.5 away, well inside the circle, so only the missing setting keeps it still.
    MergeManager::onMergeProcessed.raise(FruitType::Unu, {0, 0});
    eng.frames(1, 0.02);
    EXPECT_NEAR(roots[1]->getComponent<engine::Body2D>()->velocity().length(), 0.0f, 1e-6f);
}
