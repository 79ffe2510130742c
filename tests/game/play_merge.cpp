/*
 * Drives merging by calling the sensors' contact handlers directly, so no physics decides when
 * pieces meet. A contact goes from a Children sensor through the FruitManager's allowMerge gate to
 * the MergeManager, which raises the events recorded here and has the next piece made. Three
 * separate brakes are told apart: the gate, a per-frame latch in the merge step and each sensor's
 * own armed flag. Tests that merge more than once must run a frame in between to let the gate
 * reopen and the latch clear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/Children.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/GameManager.h"
#include "game/play/MergeManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_Pieces.h"
#include "tests/game/play_TestSupport.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Gives a JSON array of the templates for tiers 0 to 10, pasted into the scene text as it is. The
// separator goes in front of each name except the first, where t is 0.
std::string prefabList() {
    std::string s = "[";
    for (int t = 0; t <= 10; ++t) s += std::string(t ? ", " : "") + "\"bare/p" + std::to_string(t) + "\"";
    return s + "]";
}

struct PlayMerge : ::testing::Test {
    std::unique_ptr<TestEngine> eng;
    GameManager* gm = nullptr;
    FruitManager* fm = nullptr;
    MergeManager* mm = nullptr;
    engine::SceneObject* container = nullptr;
    play_test::FakeAchievements* ach = nullptr;
    // Filled by the listeners that make() adds, one entry per processed merge in the order
    // reported. They are never cleared, so a test with several merges counts on from the earlier
    // ones.
    std::vector<std::pair<FruitType, engine::Vec2>> processed;
    std::vector<std::pair<FruitType, engine::Quat>> rotated;

    // Must run before piece() or touch(), which need the container and the managers. The fakes are
    // registered first because the scene names one of them as a component type. A test passes a
    // shorter prefab list to leave tiers without a result template.
    void make(const std::string& prefabs = prefabList()) {
        play_test::registerFakes();
        TestEngineOptions o;
        o.assets = play_test::barePieceAssets();
        eng = std::make_unique<TestEngine>(o);
        auto roots = eng->build(R"([
          {"name": "Game", "components": [{"type": "GameManager"}]},
          {"name": "Container"},
          {"name": "Claw", "position": [0, 8, 0], "components": [{"type": "FruitManager", "fruitPrefabs": )" +
                                prefabs + R"(, "spawnableFruits": ["bare/p0"], "fruitsParent": "Container"}]},
          {"name": "Merge", "components": [{"type": "MergeManager"}]},
          {"name": "Ach", "components": [{"type": "PlayTestFakeAchievements"}]}])");
        ASSERT_EQ(roots.size(), 5u);
        gm = roots[0]->getComponent<GameManager>();
        container = roots[1];
        fm = roots[2]->getComponent<FruitManager>();
        mm = roots[3]->getComponent<MergeManager>();
        ach = roots[4]->getComponent<play_test::FakeAchievements>();
        *play_test::fieldOf<engine::Ref<game::AchievementManager>>(mm, "achievementManager") = ach;
        // The listeners capture this and are registered under the Ach object.
        MergeManager::onMergeProcessed.add(roots[4], [this](FruitType t, engine::Vec2 p) { processed.push_back({t, p}); });
        MergeManager::onMergeProcessedRotation.add(
            roots[4], [this](FruitType t, engine::Vec2, engine::Quat q) { rotated.push_back({t, q}); });
    }
    // A released piece of tier t at (x, y), started.
    Children* piece(int t, float x, float y, float zDeg = 0) {
        engine::Template tpl;
        engine::ReadContext ctx("test");
        engine::typeOf<engine::Template>().read(&tpl, engine::Json("bare/p" + std::to_string(t)), ctx);
        EXPECT_FALSE(ctx.failed()) << ctx.errorText();
        engine::SceneObject* o = engine::instantiate(tpl, {x, y, 0}, engine::Quat::fromZ(zDeg), container);
        // Set before the start pass, so that the piece is already a released one when it starts.
        o->getComponent<Fruit>()->inthecloud = "n";
        // Starts the piece without letting a frame pass. Until it has started, its sensor ignores
        // contacts.
        eng->get().world().runStartPass();
        return o->child("Sensor")->getComponent<Children>();
    }
    // Merged pieces are marked at once but can still be children of the container, so they are
    // filtered out. That lets a test count the pieces right after a touch, without running a
    // frame.
    std::vector<Fruit*> livePieces() {
        std::vector<Fruit*> out;
        for (auto* c : container->children())
            if (!c->isMarkedForDestroy())
                if (auto* f = c->getComponent<Fruit>()) out.push_back(f);
        return out;
    }
    // Reports from a's side only. The physics would tell both sensors, which a test imitates with
    // a second call the other way round.
    void touch(Children* a, Children* b) { a->HandleCollision(&b->object()); }
};

}  // namespace

TEST_F(PlayMerge, PairMergesIntoNextTierBetweenThem) {
    make();
    Children* a = piece(1, 1, 2);
    Children* b = piece(1, 3, 6);
    touch(a, b);
    EXPECT_TRUE(a->parent->isMarkedForDestroy());
    EXPECT_TRUE(b->parent->isMarkedForDestroy());
    ASSERT_EQ(processed.size(), 1u);
    // Tiers count from zero: two pieces of index 1 give index 2, which is Trei.
    EXPECT_EQ(processed[0].first, FruitType::Trei);
    // The midpoint of both pieces: (1 + 3) / 2 = 2 and (2 + 6) / 2 = 4.
    EXPECT_EQ(processed[0].second, (engine::Vec2{2, 4}));
    auto live = livePieces();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->fruitType, FruitType::Trei);
    EXPECT_EQ(live[0]->inthecloud, "n");
    EXPECT_TRUE(live[0]->hasCollided);
    EXPECT_TRUE(live[0]->colliderShake->activeSelf());
    EXPECT_FALSE(a->CanBeMerged());
    EXPECT_FALSE(fm->allowMerge) << "the gate closes inside the report";
    EXPECT_TRUE(engine::Log::contains("has no animation controller", engine::LogLevel::Warning))
        << "a bare piece skips its merge animation with a warning";
    // One frame is enough for the delayed reopening of the gate, and it must not produce a second
    // piece.
    eng->frames(1);
    EXPECT_TRUE(fm->allowMerge);
    EXPECT_EQ(livePieces().size(), 1u);
}

TEST_F(PlayMerge, TopTierWrapsToLowestAndReportsDoubleByMode) {
    make();
    struct Case {
        int scene;
        const char* key;
    };
    // Scenes 1 to 3 each have their own achievement key. Scenes 0 and 5 have none and must still
    // merge, but report nothing.
    for (Case c : {Case{1, "doublecroc"}, Case{2, "doublemuscle"}, Case{3, "doubledino"}, Case{0, nullptr},
                   Case{5, nullptr}}) {
        // Leaves only this case's reports in the list, so that a size of 1 means exactly one.
        ach->plus.clear();
        *play_test::fieldOf<int>(mm, "sceneNumber") = c.scene;
        touch(piece(10, 0, 0), piece(10, 1, 0));
        ASSERT_FALSE(processed.empty());
        // Index 10 is the last tier, so its merge starts again at index 0, Unu. The list grows
        // with each case, hence back().
        EXPECT_EQ(processed.back().first, FruitType::Unu);
        if (c.key) {
            ASSERT_EQ(ach->plus.size(), 1u) << c.scene;
            EXPECT_EQ(ach->plus[0], (std::pair<std::string, int>{c.key, 1}));
        } else {
            EXPECT_TRUE(ach->plus.empty()) << c.scene;
        }
        // Without these frames the next case's pair would meet a closed gate or a set latch and
        // not merge.
        eng->frames(2);
    }
}

TEST_F(PlayMerge, AverageRotation) {
    engine::Quat q = MergeManager::CalculateAverageRotation(engine::Quat::fromZ(0), engine::Quat::fromZ(90));
    EXPECT_NEAR(q.zDegrees(), 45.0f, 1e-3);
    engine::Quat z = MergeManager::CalculateAverageRotation(engine::Quat{0, 0, 0, 0}, engine::Quat::fromZ(90));
    EXPECT_NEAR(z.zDegrees(), 45.0f, 1e-3) << "a zero quaternion counts as the identity";
    // Unnormalised input is normalised first.
    engine::Quat u = MergeManager::CalculateAverageRotation(engine::Quat{0, 0, 0, 5}, engine::Quat::fromZ(-90));
    EXPECT_NEAR(u.zDegrees(), -45.0f, 1e-3);
    // Along the shorter arc.
    engine::Quat s = MergeManager::CalculateAverageRotation(engine::Quat::fromZ(170), engine::Quat::fromZ(-170));
    // 170 and -170 degrees lie 20 degrees apart across 180, where a plain mean of the numbers
    // would give 0. The sign is dropped because 180 and -180 are the same rotation.
    EXPECT_NEAR(std::fabs(s.zDegrees()), 180.0f, 1e-2);
}

TEST_F(PlayMerge, MergeResultCarriesTheAverageRotation) {
    make();
    touch(piece(2, 0, 0, 0), piece(2, 1, 0, 90));
    ASSERT_EQ(rotated.size(), 1u);
    EXPECT_NEAR(rotated[0].second.zDegrees(), 45.0f, 1e-3);
    auto live = livePieces();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0]->transform().rotation().zDegrees(), 45.0f, 1e-3);
}

TEST_F(PlayMerge, BothSensorsOfOnePairMergeOnce) {
    make();
    Children* a = piece(3, 0, 0);
    Children* b = piece(3, 1, 0);
    touch(a, b);
    touch(b, a);  // the same physics step: the gate is closed
    EXPECT_EQ(processed.size(), 1u);
    EXPECT_TRUE(b->CanBeMerged()) << "stopped at the gate, still armed";
    eng->frames(1);
    EXPECT_EQ(livePieces().size(), 1u);
}

TEST_F(PlayMerge, TwoPairsAtOnceMergeOneAFrame) {
    make();
    Children* a = piece(4, 0, 0);
    Children* b = piece(4, 1, 0);
    Children* c = piece(5, 4, 0);
    Children* d = piece(5, 5, 0);
    touch(a, b);
    // Stopped at the closed gate, before the sensor gives up its armed flag. That is why the same
    // contact can succeed a frame later.
    touch(c, d);
    EXPECT_EQ(processed.size(), 1u);
    EXPECT_TRUE(c->CanBeMerged());
    eng->frames(1);  // the gate reopens and the latch clears in this frame
    touch(c, d);     // the contact goes on: reported again
    ASSERT_EQ(processed.size(), 2u);
    // Two pieces of index 5 give index 6, Sapte.
    EXPECT_EQ(processed[1].first, FruitType::Sapte);
    eng->frames(1);
    EXPECT_EQ(livePieces().size(), 2u);
}

TEST_F(PlayMerge, ReportDroppedByTheLatchLeavesSensorDisarmedUntilMix) {
    make(R"(["bare/p0"])");  // no template for tier Sase: the first merge makes no piece, the gate stays open
    Children* a = piece(4, 0, 0);
    Children* b = piece(4, 1, 0);
    Children* c = piece(6, 4, 0);
    Children* d = piece(6, 5, 0);
    // The merge is processed and reported even though no piece can be made for it. Since the gate
    // closes only when a result is made, the next report gets through to the latch.
    touch(a, b);
    EXPECT_TRUE(fm->allowMerge);
    EXPECT_TRUE(engine::Log::contains("No merge-result template of tier Sase"));
    // With the gate open, c disarms itself as it reports, and only then does the latch drop the
    // report. Compare the closed gate, which leaves a sensor armed.
    touch(c, d);
    EXPECT_EQ(processed.size(), 1u) << "dropped by the per-frame latch";
    EXPECT_FALSE(c->CanBeMerged());
    eng->frames(1);
    // The latch is clear again after the frame, so what holds this report back is the sensor's own
    // flag.
    touch(c, d);
    EXPECT_EQ(processed.size(), 1u) << "still disarmed";
    gm->SetRewardedMix();
    EXPECT_TRUE(c->CanBeMerged()) << "re-armed by the mix";
    EXPECT_TRUE(d->CanBeMerged());
    // A disarmed piece can still be merged as the other side of an armed report.
    *play_test::fieldOf<bool>(c, "canBeMerged") = false;
    // Only the reporting sensor's flag counts: d is armed, so the pair merges although c is not.
    touch(d, c);
    EXPECT_EQ(processed.size(), 2u);
}

TEST_F(PlayMerge, ReviveWindowPlacesResultWhereTheOtherPieceLay) {
    make();
    gm->SetGameoverState();
    gm->SetReviveStateOn();
    EXPECT_TRUE(mm->ReviveWindowOpen());
    touch(piece(1, 1, 2), piece(1, 3, 6));
    ASSERT_EQ(processed.size(), 1u);
    // The result takes the place of the piece that was touched, (3, 6), and not the midpoint (2,
    // 4) used outside the window.
    EXPECT_EQ(processed[0].second, (engine::Vec2{3, 6}));
    eng->seconds(0.4);
    gm->SetRewardedMix();  // a mix 0.4 s after the revive does not extend the window
    // This makes 0.65 s since the revive but just 0.25 s since the mix, which tells apart the two
    // moments the window could be counted from.
    eng->seconds(0.25);
    EXPECT_FALSE(mm->ReviveWindowOpen());
    touch(piece(1, 1, 2), piece(1, 3, 6));
    ASSERT_EQ(processed.size(), 2u);
    EXPECT_EQ(processed[1].second, (engine::Vec2{2, 4}));
}

TEST_F(PlayMerge, RepeatedTierUsesTheEarlierTemplateAndNoListenerStillDestroys) {
    make(R"(["bare/p0", "bare/p1", "bare/p2"])");
    touch(piece(0, 0, 0), piece(0, 1, 0));
    auto live = livePieces();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->object().name(), "Piece1");
    eng->frames(2);
    // Without the drop controller listening, the merge still removes both pieces.
    engine::destroy(&fm->object());
    eng->frames(1);
    Children* a = piece(0, 3, 0);
    Children* b = piece(0, 4, 0);
    a->HandleCollision(&b->object());  // no FruitManager: the sensor reports nothing
    EXPECT_EQ(processed.size(), 1u);
    EXPECT_TRUE(engine::Log::contains("No FruitManager", engine::LogLevel::Warning));
}

TEST_F(PlayMerge, SensorMarksOnAnyContactAndReportsOnlySameTier) {
    make();
    auto extra = eng->build(R"({"name": "Wall", "components": [{"type": "BoxCollider"}]})");
    Children* a = piece(2, 0, 0);
    Children* other = piece(3, 1, 0);
    Fruit* fa = a->ScriptAComponent();
    ASSERT_NE(fa, nullptr);
    fa->hasCollided = false;
    // A trigger overlap can report a merge, as the end of this test shows, but it leaves
    // hasCollided alone. Only a collision sets it.
    a->HandleTrigger(extra[0]);
    EXPECT_FALSE(fa->hasCollided) << "an overlap never marks";
    a->HandleCollision(extra[0]);
    EXPECT_TRUE(fa->hasCollided);
    touch(a, other);
    EXPECT_TRUE(processed.empty()) << "another tier";
    // Own root, the container and an object below the sensor are ignored, after marking.
    fa->hasCollided = false;
    // Marking comes before the check for ignored objects, so even the piece's own root sets the
    // flag.
    a->HandleCollision(a->parent.get());
    EXPECT_TRUE(fa->hasCollided);
    a->HandleCollision(container);
    EXPECT_TRUE(a->ShouldIgnoreCollision(*container));
    EXPECT_TRUE(a->ShouldIgnoreCollision(a->object()));
    EXPECT_FALSE(a->ShouldIgnoreCollision(*a->parent->child("bounds"))) << "siblings are not ignored";
    EXPECT_TRUE(processed.empty());
    // The sensors' own tiers are compared, not their pieces'.
    Children* c = piece(5, 3, 0);
    // The sensor now says Trei, index 2 like a, while its piece stays at index 5. The merge goes
    // ahead and gives index 3, Patru.
    c->fruitType = FruitType::Trei;
    a->HandleTrigger(&c->object());
    ASSERT_EQ(processed.size(), 1u);
    EXPECT_EQ(processed[0].first, FruitType::Patru);
}

TEST_F(PlayMerge, ReportBeforeStartIsIgnoredAndClosedGateKeepsArmed) {
    make();
    Children* b = piece(1, 1, 0);
    engine::Template tpl;
    engine::ReadContext ctx("test");
    engine::typeOf<engine::Template>().read(&tpl, engine::Json("bare/p1"), ctx);
    engine::SceneObject* o = engine::instantiate(tpl, {0, 0, 0}, engine::Quat::identity(), container);
    Children* fresh = o->child("Sensor")->getComponent<Children>();
    // No start pass has run since the piece was made, so the contact neither reports nor marks the
    // piece.
    fresh->HandleCollision(&b->object());
    EXPECT_TRUE(processed.empty());
    EXPECT_FALSE(o->getComponent<Fruit>()->hasCollided);
    eng->get().world().runStartPass();
    // Closed by hand, so no merge is behind it. The contact must leave the sensor armed, ready to
    // report once the gate opens.
    fm->allowMerge = false;
    fresh->HandleCollision(&b->object());
    EXPECT_TRUE(processed.empty());
    EXPECT_TRUE(fresh->CanBeMerged());
}
