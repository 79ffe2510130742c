/*
 * Checks three small play-scene components, each from a JSON scene built by a fresh TestEngine.
 * HookManager is driven by raising FruitManager::onDrop and judged by its animation trigger and
 * the log. Laser is judged by the two points it writes into a LineRenderer after two frames.
 * FruitManagerUI is sent its event with no references set and must answer with a warning.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/play/FruitManager.h"
#include "game/play/FruitManagerUI.h"
#include "game/play/HookManager.h"
#include "game/play/Laser.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

TEST(HookManagerTest, EveryDropOpensTheHook) {
    TestEngine eng;
    auto roots = eng.build(R"({"name": "Hook", "components": [{"type": "AnimationController", "controller": "hook/hook"},
                                                        {"type": "HookManager"}]})");
    FruitManager::onDrop.raise();
    EXPECT_TRUE(roots[0]->getComponent<engine::AnimationController>()->isTriggerSet("open"));
    EXPECT_TRUE(engine::Log::contains("drop", engine::LogLevel::Info));
}

TEST(HookManagerTest, NoControllerIsLoggedAndSkipped) {
    TestEngine eng;
    eng.build(R"({"name": "Hook", "components": [{"type": "HookManager"}]})");
    FruitManager::onDrop.raise();
    EXPECT_TRUE(engine::Log::contains("no animation controller", engine::LogLevel::Warning));
}

namespace {

struct LaserCase {
    const char* name;
    // Bit n stands for layer n: 1 << 3 makes the ray pass the shelf on layer 3, while 0 ignores no
    // layer.
    int ignoreMask;
    // Adds the floor as well as the shelf; without it the scene holds no collider at all.
    bool withShelf;
    engine::Vec3 end;
};

}  // namespace

TEST(LaserTest, EndPointOnHitIgnoredLayerAndNothing) {
    // The aim line starts at (1, 4, -2); a shelf on layer 3 lies below at y = 0 (top at 0.25), the floor on
    // layer 0 at y = -3 (top at -2.75).
    const LaserCase cases[] = {
        {"hit", 0, true, {1, 0.25f, 0}},
        {"ignored layer", 1 << 3, true, {1, -2.75f, 0}},
        {"nothing below", 0, false, {1, 3, -2}},
    };
    for (const LaserCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine eng;
        std::string scene = R"([{"name": "Aim", "position": [1, 4, -2], "components": [
            {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]]},
            {"type": "Laser", "layerMaskToIgnore": )" + std::to_string(c.ignoreMask) + "}]}";
        if (c.withShelf)
            scene += R"(, {"name": "Shelf", "layer": 3, "components": [{"type": "Body2D", "bodyType": "Static"},
                        {"type": "BoxCollider", "size": [4, 0.5]}]},
                       {"name": "Floor", "position": [0, -3, 0], "components": [{"type": "Body2D", "bodyType": "Static"},
                        {"type": "BoxCollider", "size": [4, 0.5]}]})";
        scene += "]";
        auto roots = eng.build(scene);
        // Both points are zero in the scene, so what is read below was written during these
        // frames.
        eng.frames(2);
        auto* lr = roots[0]->getComponent<engine::LineRenderer>();
        engine::Vec3 a = lr->getPosition(0), b = lr->getPosition(1);
        EXPECT_NEAR(a.x, 1, 1e-4f);
        EXPECT_NEAR(a.y, 4, 1e-4f);
        EXPECT_NEAR(a.z, -2, 1e-4f);
        // A hit ends the line at z = 0, whatever the start's z. With nothing below, it ends one
        // unit under the start, 4 - 1 = 3, and keeps z = -2.
        EXPECT_NEAR(b.x, c.end.x, 1e-3f);
        EXPECT_NEAR(b.y, c.end.y, 1e-3f);
        EXPECT_NEAR(b.z, c.end.z, 1e-4f);
    }
}

TEST(FruitManagerUITest, EmptyReferencesAreLoggedNotFatal) {
    TestEngine eng;
    eng.build(R"({"name": "Preview", "components": [{"type": "FruitManagerUI"}]})");
    FruitManager::onNextFruitIndexSet.raise();
    EXPECT_TRUE(engine::Log::contains("preview is not filled", engine::LogLevel::Warning));
}
