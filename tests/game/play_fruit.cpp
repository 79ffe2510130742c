/*
 * Runs held and released pieces through drops, merges, game over, revive and mix, and checks their
 * bodies, colliders and animation triggers at set moments. The fixture builds one small scene,
 * lets a frame pass so the claw has a piece, then enters the game state. State changes go through
 * GameManager and reach the pieces, the claw, the merge manager, the watch and the container,
 * while merges are raised directly as events. Time moves only when a test steps the engine, so the
 * order of steps and checks is the timeline being tested.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "game/play/Children.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/FruitParent.h"
#include "game/play/GameManager.h"
#include "game/play/GameoverManager.h"
#include "game/play/MergeManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_Pieces.h"
#include "tests/game/play_TestSupport.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Every play component with bare pieces that carry bodies: a claw that spawns, a container on a floor.
struct PlayPiece : ::testing::Test {
    // Created in SetUp because its options need the piece assets first. The raw pointers below
    // refer to parts of the scene living in this engine, so they are good only as long as it is.
    std::unique_ptr<TestEngine> eng;
    GameManager* gm = nullptr;
    FruitManager* fm = nullptr;
    MergeManager* mm = nullptr;
    GameoverManager* watch = nullptr;
    FruitParent* box = nullptr;
    engine::SceneObject* container = nullptr;

    void SetUp() override {
        play_test::registerFakes();
        TestEngineOptions to;
        to.assets = play_test::barePieceAssets(true);
        eng = std::make_unique<TestEngine>(to);
        std::string prefabs = "[";
        // Builds the JSON list of the eleven tiers, "bare/p0" to "bare/p10", with a comma before
        // each but the first.
        for (int t = 0; t <= 10; ++t) prefabs += std::string(t ? ", " : "") + "\"bare/p" + std::to_string(t) + "\"";
        prefabs += "]";
        // The order of the roots matters, since the components are fetched by index below: 0 is
        // Game, 3 is Box and 4 is Claw. The dead line at y 20 is far above the claw at 10 and the
        // drops at 1 to 3, so a resting pile does not end the game by itself.
        auto roots = eng->build(R"([
          {"name": "Game", "components": [{"type": "GameManager"}, {"type": "MergeManager"},
             {"type": "GameoverManager", "deadLine": "DeadLine", "fruitsParent": "Box/Container", "durationThreshold": 0.8}]},
          {"name": "DeadLine", "position": [0, 20, 0]},
          {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1]}]},
          {"name": "Box", "components": [{"type": "FruitParent"}, {"type": "AnimationController", "controller": "test/triggers"}],
           "children": [{"name": "Container"}]},
          {"name": "Claw", "position": [0, 10, 0], "components": [{"type": "FruitManager", "fruitPrefabs": )" +
                                prefabs + R"(, "spawnableFruits": ["bare/p0"], "fruitsParent": "Box/Container",
             "fruitSpawnLine": "Claw/Line", "spawnDelay": 0.5, "speed": 10, "spatiu": 8, "targetParentObject": "Claw/Spawn"}],
           "children": [{"name": "Line"}, {"name": "Spawn", "components": [{"type": "SpawnClaws", "claws": ["bare/claw"]}]}]}])");
        ASSERT_EQ(roots.size(), 5u);
        gm = roots[0]->getComponent<GameManager>();
        mm = roots[0]->getComponent<MergeManager>();
        watch = roots[0]->getComponent<GameoverManager>();
        box = roots[3]->getComponent<FruitParent>();
        container = roots[3]->child("Container");
        fm = roots[4]->getComponent<FruitManager>();
        eng->frames(1);  // the first piece comes
        gm->SetGameState();
    }
    // A released piece of tier t dropped at (x, y).
    Fruit* dropped(int t, float x, float y) {
        engine::Template tpl;
        engine::ReadContext ctx("test");
        engine::typeOf<engine::Template>().read(&tpl, engine::Json("bare/p" + std::to_string(t)), ctx);
        engine::SceneObject* o = engine::instantiate(tpl, {x, y, 0}, engine::Quat::identity(), container);
        Fruit* f = o->getComponent<Fruit>();
        f->EnablePhysics();
        // Runs the start pass without stepping a frame, so a test can look at the new piece before
        // any time has passed for it.
        eng->get().world().runStartPass();
        return f;
    }
    Fruit* held() { return fm->currentFruit.get(); }
    // Reads the trigger and clears it, so a second call tells whether it was set again since the
    // first. The timelines below depend on this. A piece without an animator reports false.
    static bool triggered(Fruit* f, const char* name) {
        auto* a = f->animator.get();
        bool set = a && a->isTriggerSet(name);
        if (a) a->ResetTrigger(name);
        return set;
    }
    // -1 marks a piece without a box collider, so it cannot pass for the resting radius of 0.
    static float edge(Fruit* f) { return f->boxCollider ? f->boxCollider->edgeRadius() : -1; }
    static engine::Body2D* body(Fruit* f, size_t i) { return f->ragdollRigidbodies.at(i).get(); }
};

}  // namespace

TEST(PlayPieceLimits, SpeedAndSpin) {
    struct V {
        engine::Vec2 in;
        float outLen;
    };
    // The limit is not a plain clamp: a length of 12.5 passes unchanged, but 12.6 is cut to 10,
    // not to 12.5. (9, 9) is about 12.73 long and is cut as well, while (3, 4) keeps its 5.
    for (V c : {V{{12.5f, 0}, 12.5f}, V{{0, -12.6f}, 10}, V{{9, 9}, 10}, V{{3, 4}, 5}, V{{0, 0}, 0}}) {
        engine::Vec2 out = Fruit::LimitVelocity(c.in);
        EXPECT_NEAR(out.length(), c.outLen, 1e-4) << c.in.x << "," << c.in.y;
        // A zero vector has no direction to compare.
        if (c.outLen > 0) {
            EXPECT_NEAR(engine::Vec2::dot(out.normalized(), c.in.normalized()), 1.0f, 1e-5);
        }
    }
    struct S {
        float in, out;
    };
    // Spin, unlike speed, is cut to the same value at which the limit starts: 90 stays and 90.5
    // becomes 90.
    for (S c : {S{-120, -90}, S{90, 90}, S{90.5f, 90}, S{-90, -90}, S{45, 45}, S{1000, 90}})
        EXPECT_FLOAT_EQ(Fruit::LimitSpin(c.in), c.out) << c.in;
}

TEST_F(PlayPiece, HeldPieceFollowsTheClawAndIsNeverLimited) {
    Fruit* h = held();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsHeld());
    for (auto& c : h->ragdollColliders) EXPECT_FALSE(c->enabled()) << "a held piece touches nothing";
    // A static position shared by the claw and the piece it holds; writing it here stands in for
    // moving the claw.
    FruitManager::cloudxPos = {2.5f, 10};
    // Far over the speed limit: a released piece would be cut to 10, so the 50 still there after a
    // frame shows that held pieces skip the limit.
    h->rb->setVelocity({50, 0});
    eng->frames(1);
    EXPECT_FLOAT_EQ(h->transform().position().x, 2.5f);
    EXPECT_FLOAT_EQ(h->rb->velocity().x, 50);
    // Moved off the claw on purpose, so that being back at x 2.5 after the next frame can only
    // come from following it during the game over.
    h->object().transform().setPosition({1, 1, 0});
    gm->SetGameoverState();
    EXPECT_TRUE(triggered(h, "DissapearTrigger"));
    eng->frames(1);
    EXPECT_FLOAT_EQ(h->transform().position().x, 2.5f) << "it follows in every state";
}

TEST_F(PlayPiece, DropSwitchesEveryPartOnAndReleasedRootIsLimited) {
    Fruit* f = dropped(2, 0, 3);
    EXPECT_EQ(f->inthecloud, "n");
    ASSERT_EQ(f->ragdollRigidbodies.size(), 2u);
    for (auto& b : f->ragdollRigidbodies) {
        EXPECT_TRUE(b->isDynamic());
        EXPECT_FLOAT_EQ(b->gravityScale(), 1);
    }
    ASSERT_EQ(f->ragdollColliders.size(), 2u) << "the inactive colliderShake is not gathered";
    for (auto& c : f->ragdollColliders) EXPECT_TRUE(c->enabled());
    EXPECT_EQ(f->ragdollHingers.size(), 1u);
    f->rb->setVelocity({0, -20});
    f->rb->setAngularVelocity(-300);
    // Called directly, so the limits are seen without a physics step adding gravity or contacts:
    // -20 becomes -10 and -300 becomes -90.
    f->onUpdate();
    EXPECT_NEAR(f->rb->velocity().y, -10, 1e-4);
    EXPECT_FLOAT_EQ(f->rb->angularVelocity(), -90);
    // Only the root is limited.
    body(f, 1)->setVelocity({0, -20});
    f->onUpdate();
    EXPECT_NEAR(body(f, 1)->velocity().y, -20, 1e-4);
}

TEST_F(PlayPiece, MergeGravityLastsUntilAnyMergeAnimationEnds) {
    Fruit* a = dropped(1, -3, 2);
    Fruit* b = dropped(2, 3, 2);
    Fruit* h = held();
    // Takes the pieces past their first fifth of a second, in which ChangeMass marks nothing;
    // otherwise the check during the merge would prove nothing.
    eng->seconds(0.3);
    EXPECT_TRUE(a->canCheckCollision);
    Children::onMerge.raise(nullptr);
    for (Fruit* f : {a, b}) {
        EXPECT_FALSE(f->canCheckCollision);
        for (auto& body : f->ragdollRigidbodies) EXPECT_FLOAT_EQ(body->gravityScale(), 0.3f);
    }
    EXPECT_FLOAT_EQ(h->rb->gravityScale(), 0) << "a held piece ignores the merge gravity";
    // The mark may already be set from landing, so it is cleared to show that ChangeMass leaves it
    // alone now.
    a->hasCollided = false;
    a->ChangeMass();
    EXPECT_FALSE(a->hasCollided) << "no mark during a merge";
    // A merge result holds its place until its animation's HalfEnd, which ends everyone's merge gravity.
    MergeManager::onMergeProcessedRotation.raise(FruitType::Patru, engine::Vec2{0, 6}, engine::Quat::identity());
    Fruit* r = nullptr;
    // The event returns no piece, so the result is looked up among the container's children by its
    // type.
    for (auto* c : container->children())
        if (auto* f = c->getComponent<Fruit>(); f && f->fruitType == FruitType::Patru) r = f;
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->hasCollided);
    EXPECT_TRUE(triggered(r, "MergeTrigger"));
    EXPECT_TRUE(r->colliderShake->activeSelf());
    EXPECT_FALSE(r->rb->isDynamic());
    // A mass unlike the piece's own, to show that the end of the merge writes the root's creation
    // mass over it: 7 goes back to 2.
    body(a, 1)->setMass(7);
    // Called by hand in place of the animation. It frees the result itself and also reaches the
    // other released pieces, whose gravity goes from 0.3 back to 1.
    r->HalfEnd();
    EXPECT_FALSE(r->colliderShake->activeSelf());
    EXPECT_TRUE(r->rb->isDynamic());
    for (Fruit* f : {a, b}) {
        EXPECT_TRUE(f->canCheckCollision);
        for (auto& body : f->ragdollRigidbodies) {
            EXPECT_FLOAT_EQ(body->gravityScale(), 1);
            EXPECT_FLOAT_EQ(body->mass(), f->mass) << "every part takes the root's creation mass";
        }
    }
    EXPECT_FLOAT_EQ(a->mass, 2);
    a->ChangeMass();
    EXPECT_TRUE(a->hasCollided);
}

// Called right after the drop, ChangeMass leaves the piece unmarked; at 0.25 s, past the 0.2 s
// limit, the same call marks it.
TEST_F(PlayPiece, ChangeMassWaitsForTheFirstFifthOfASecond) {
    Fruit* f = dropped(0, 0, 1);
    f->ChangeMass();
    EXPECT_FALSE(f->hasCollided);
    eng->seconds(0.25);
    f->ChangeMass();
    EXPECT_TRUE(f->hasCollided);
}

// Steps run slightly past each mark, to about 0.25, 0.65, 1.03 and 1.10 s after the revive. The
// swelling ends at 0.2 s, the merge manager's window at 0.6 s and the watch's pause at 1.0 s, and
// control returns last at 1.05 s.
TEST_F(PlayPiece, ReviveTimeline) {
    Fruit* r = dropped(3, 0, 1);
    eng->seconds(0.5);
    Fruit* h = held();
    ASSERT_TRUE(h && h->IsHeld());
    watch->isGameover = true;  // as the watch leaves itself when it ends the game
    gm->SetGameoverState();
    // This check also clears the trigger, so finding it set after the revive means the revive set
    // it anew.
    EXPECT_TRUE(triggered(h, "DissapearTrigger"));
    eng->seconds(0.5);
    gm->SetReviveStateOn();
    // 0 s
    EXPECT_TRUE(triggered(h, "DissapearTrigger"));
    EXPECT_TRUE(triggered(h, "StartTrigger"));
    EXPECT_FLOAT_EQ(edge(r), Fruit::kSwellRadius);
    EXPECT_TRUE(mm->ReviveWindowOpen());
    EXPECT_TRUE(watch->isGameover);
    EXPECT_FALSE(fm->CanControl());
    // Frozen at time scale 0: nothing moves on.
    engine::Time::setScale(0);
    // Two seconds of frames at scale 0 would outlast the whole timeline if it ran on unscaled
    // time.
    eng->seconds(2);
    EXPECT_FLOAT_EQ(edge(r), Fruit::kSwellRadius);
    EXPECT_TRUE(mm->ReviveWindowOpen());
    EXPECT_FALSE(triggered(h, "StartTrigger"));
    engine::Time::setScale(1);
    eng->seconds(0.25);  // 0.2 s
    EXPECT_FLOAT_EQ(edge(r), 0);
    EXPECT_TRUE(triggered(h, "StartTrigger")) << "again at 0.2 s";
    EXPECT_TRUE(mm->ReviveWindowOpen());
    eng->seconds(0.4);  // 0.6 s
    EXPECT_FALSE(mm->ReviveWindowOpen());
    EXPECT_TRUE(watch->isGameover);
    // Lands between the last two marks, at about 1.03 s, so the watch is already back while the
    // claw still is not.
    eng->seconds(0.38);  // 1.0 s
    EXPECT_FALSE(watch->isGameover);
    EXPECT_FALSE(fm->CanControl());
    eng->seconds(0.07);  // 1.05 s
    EXPECT_TRUE(fm->CanControl());
}

// Differs from the revive in its order: the window opens and the watch pauses at once, but the
// swelling and the held piece's disappearing wait until 0.4 s, when control is already back. Both
// end at 0.6 s, and the watch resumes at 1.0 s as after a revive.
TEST_F(PlayPiece, MixTimeline) {
    Fruit* r = dropped(3, 0, 1);
    eng->seconds(0.5);
    Fruit* h = held();
    ASSERT_TRUE(h && h->IsHeld());
    engine::store().setInt("mixesKey", 3);
    gm->SetMix();
    // 0 s
    EXPECT_FALSE(fm->CanControl());
    EXPECT_TRUE(mm->ReviveWindowOpen());
    EXPECT_TRUE(watch->isGameover);
    EXPECT_FLOAT_EQ(edge(r), 0);
    EXPECT_FALSE(triggered(h, "DissapearTrigger"));
    eng->seconds(0.2);
    // At 0.2 s, where a revive would end its swelling, the mix has not begun one.
    EXPECT_FLOAT_EQ(edge(r), 0);
    EXPECT_FALSE(fm->CanControl());
    eng->seconds(0.22);  // 0.4 s
    EXPECT_TRUE(fm->CanControl());
    EXPECT_FLOAT_EQ(edge(r), Fruit::kSwellRadius);
    EXPECT_TRUE(triggered(h, "DissapearTrigger"));
    EXPECT_TRUE(mm->ReviveWindowOpen());
    eng->seconds(0.2);  // 0.6 s
    EXPECT_FLOAT_EQ(edge(r), 0);
    EXPECT_TRUE(triggered(h, "StartTrigger"));
    EXPECT_FALSE(mm->ReviveWindowOpen());
    EXPECT_TRUE(watch->isGameover);
    eng->seconds(0.4);  // 1.0 s
    EXPECT_FALSE(watch->isGameover);
}

TEST_F(PlayPiece, FreezeAndThawRoundTrip) {
    Fruit* a = dropped(1, -2, 1);
    Fruit* b = dropped(2, 2, 1);
    // Gives one body a constraint of its own, so the thaw can be seen to restore the recorded
    // value and not simply clear it.
    b->rb->setConstraints(engine::Constraints2D::FreezeRotation);
    eng->seconds(0.3);
    Fruit* h = held();
    ASSERT_TRUE(h && h->IsHeld());
    gm->SetGameoverState();
    EXPECT_TRUE(box->HasFrozen());
    for (Fruit* f : {a, b, h}) {
        for (auto& body : f->ragdollRigidbodies) EXPECT_EQ(body->constraints(), engine::Constraints2D::FreezeAll);
        for (auto& c : f->ragdollColliders) EXPECT_FALSE(c->enabled());
    }
    // Three pieces, the held one included, with two bodies and two active colliders each.
    EXPECT_EQ(box->RecordedBodies(), 6u);
    EXPECT_EQ(box->RecordedColliders(), 6u) << "inactive colliderShake children are left out";
    engine::Vec3 before = a->transform().position();
    eng->seconds(0.5);
    EXPECT_NEAR(a->transform().position().y, before.y, 1e-4) << "the pile stands still";
    // A piece destroyed while frozen is skipped at the thaw.
    engine::destroy(&a->object());
    // The frame lets the destruction take effect, so the thaw meets records whose piece is gone.
    eng->frames(1);
    gm->SetReviveStateOn();
    EXPECT_EQ(b->rb->constraints(), engine::Constraints2D::FreezeRotation) << "its own constraint comes back";
    EXPECT_EQ(body(b, 1)->constraints(), engine::Constraints2D::None);
    for (auto& c : b->ragdollColliders) EXPECT_TRUE(c->enabled());
    // They were off before the freeze as well, so restoring the recorded state must not switch
    // them on.
    for (auto& c : h->ragdollColliders) EXPECT_FALSE(c->enabled()) << "the held piece's colliders stay off";
    box->RevertPhysics();  // a second thaw restores the same values
    EXPECT_EQ(b->rb->constraints(), engine::Constraints2D::FreezeRotation);
}

// The thaw brings back the state from the latest game over. At the second one the pile was already
// at FreezeAll with its colliders off, so that is what the revive restores.
TEST_F(PlayPiece, TwoGameoversInARowKeepThePileFrozen) {
    Fruit* a = dropped(1, -2, 1);
    eng->seconds(0.3);
    gm->SetGameoverState();
    gm->SetGameoverState();
    gm->SetReviveStateOn();
    EXPECT_EQ(a->rb->constraints(), engine::Constraints2D::FreezeAll);
    for (auto& c : a->ragdollColliders) EXPECT_FALSE(c->enabled());
}

// Without a recorded freeze the revive must leave the pile's colliders on. A piece dropped after
// the freeze is not in the record, so it stays free during the game over and the thaw does not
// touch it.
TEST_F(PlayPiece, ReviveWithoutGameoverRestoresNothingAndNewBodiesAreUntouched) {
    Fruit* a = dropped(1, -2, 1);
    gm->SetReviveStateOn();
    EXPECT_FALSE(box->HasFrozen());
    for (auto& c : a->ragdollColliders) EXPECT_TRUE(c->enabled());
    gm->SetGameoverState();
    Fruit* late = dropped(2, 2, 2);  // created after the freeze
    EXPECT_EQ(late->rb->constraints(), engine::Constraints2D::None);
    gm->SetReviveStateOn();
    for (auto& c : late->ragdollColliders) EXPECT_TRUE(c->enabled());
}

TEST_F(PlayPiece, GameoverTriggersTheContainer) {
    // The controller sits on the same object as FruitParent, so the container has its own
    // animation apart from those of the pieces.
    auto* a = box->object().getComponent<engine::AnimationController>();
    gm->SetGameoverState();
    EXPECT_TRUE(a->isTriggerSet("GameOverTrigger"));
}
