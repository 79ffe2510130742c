/*
 * Checks how the claw spawn point chooses, places and replaces its claw, and how that decides
 * whether the drop controller gets a piece. The make helper stores a skin index if asked, builds a
 * small scene from JSON and keeps pointers into it; the tests then read the spawn point's
 * children, the controller's inSkinsmenu flag and the log. Those pointers belong to the current
 * engine, so they hold only until make runs again.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/FruitManager.h"
#include "game/skins/SpawnClaws.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_Pieces.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// The scene hangs the spawn point under the object that carries the FruitManager, so a test sees
// both the claw and its effect on the pieces.
struct SkinsSpawn : ::testing::Test {
    std::unique_ptr<TestEngine> eng;
    FruitManager* fm = nullptr;
    SpawnClaws* spawn = nullptr;
    engine::SceneObject* point = nullptr;

    // `claws` is the JSON array of claw templates; `stored` the stored skin index, if any.
    void make(const std::string& claws, std::optional<int> stored = std::nullopt, const std::string& extra = "") {
        TestEngineOptions to;
        to.assets = play_test::barePieceAssets();
        // The old engine goes before the new one is constructed. With the assignment alone,
        // make_unique would build the second while the first still lived.
        eng.reset();
        eng = std::make_unique<TestEngine>(to);
        // Written before build, because the spawn point reads the index while the scene starts.
        // With no value the key stays absent, which is a case of its own.
        if (stored) engine::store().setInt("SelectedCharacter", *stored);
        auto roots = eng->build(R"([
          {"name": "Container"},
          {"name": "Claw", "position": [1, 5, 0], "components": [{"type": "FruitManager",
             "fruitPrefabs": ["bare/p0"], "spawnableFruits": ["bare/p0"], "fruitsParent": "Container",
             "spawnDelay": 0.5, "spatiu": 3, "targetParentObject": "Claw"}],
           "children": [{"name": "Spawn", "position": [0, 0.5, 0], "rotation": 10,
                         "components": [{"type": "SpawnClaws", "claws": )" +
                                claws + "}]}" + extra + "]}]");
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(roots.size(), 2u);
        fm = roots[1]->getComponent<FruitManager>();
        point = roots[1]->child("Spawn");
        spawn = point->getComponent<SpawnClaws>();
    }
    // Counts live claws only: a claw marked for destruction can still be among the children until
    // the engine removes it.
    size_t clawCount() {
        size_t n = 0;
        for (auto* c : point->children()) n += c->isMarkedForDestroy() ? 0 : 1;
        return n;
    }
};

}  // namespace

TEST_F(SkinsSpawn, StoredSkinOutOfBoundsMeansNoClawAndNoPiece) {
    // With three templates the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // lies just below the start.
    for (int stored : {3, -1}) {
        make(R"(["bare/claw", "bare/claw", "bare/claw"])", stored);
        EXPECT_TRUE(engine::Log::contains("selectedCharacterIndex is out of bounds.", engine::LogLevel::Error)) << stored;
        EXPECT_EQ(clawCount(), 0u);
        eng->frames(5);
        EXPECT_FALSE(fm->currentFruit) << "without a claw no piece ever comes";
    }
}

TEST_F(SkinsSpawn, NothingStoredMakesSkinZeroExactlyAtTheSpawnPoint) {
    make(R"(["bare/claw", "bare/clawNoAnim"])");
    ASSERT_EQ(clawCount(), 1u);
    engine::SceneObject* claw = spawn->CurrentSpawnedObject();
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ(claw->name(), "TestClaw");
    EXPECT_EQ(claw->transform().localPosition(), (engine::Vec3{0, 0, 0})) << "the template's own placement is undone";
    EXPECT_EQ(claw->transform().localRotation(), engine::Quat::identity());
    eng->frames(2);
    EXPECT_TRUE(fm->currentFruit) << "the claw's start brings the first piece";
    EXPECT_FALSE(fm->inSkinsmenu);
}

TEST_F(SkinsSpawn, PreviewReplacesTheClawAndSetsTheFlagEvenOnErrors) {
    make(R"(["bare/claw", null])");
    eng->frames(2);
    engine::SceneObject* first = spawn->CurrentSpawnedObject();
    spawn->SpawnCurrentClawSelected(0);  // the skin already shown: an identical claw replaces it
    EXPECT_TRUE(first->isMarkedForDestroy());
    EXPECT_TRUE(fm->inSkinsmenu);
    eng->frames(3);
    EXPECT_EQ(clawCount(), 1u);
    // The bounds check comes before the old claw is removed, so a bad index costs nothing. Index 1
    // below is in range and passes that check; its null template is noticed only after the old
    // claw has been given up.
    spawn->SpawnCurrentClawSelected(7);
    EXPECT_TRUE(engine::Log::contains("selectedCharacterIndex is out of bounds."));
    EXPECT_EQ(clawCount(), 1u) << "the current claw stays";
    spawn->SpawnCurrentClawSelected(1);  // absent template: the shown claw is already gone
    EXPECT_TRUE(engine::Log::contains("Claw template at index 1 is missing.", engine::LogLevel::Error));
    EXPECT_EQ(clawCount(), 0u);
    EXPECT_EQ(spawn->CurrentSpawnedObject(), nullptr);
    EXPECT_TRUE(fm->inSkinsmenu);
}

TEST_F(SkinsSpawn, SecondSpawnPointMakesItsOwnClawButTheFirstHoldsTheInstance) {
    // The extra text begins with a comma because it is pasted right after the Spawn object, which
    // makes Spawn2 its sibling under Claw.
    make(R"(["bare/claw"])", std::nullopt,
         R"(, {"name": "Spawn2", "components": [{"type": "SpawnClaws", "claws": ["bare/claw"]}]})");
    engine::SceneObject* second = fm->object().child("Spawn2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SpawnClaws::Instance.get(), spawn);
    EXPECT_FALSE(second->isMarkedForDestroy());
    EXPECT_EQ(second->children().size(), 1u);
    EXPECT_EQ(clawCount(), 1u);
}
