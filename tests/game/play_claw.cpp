/*
 * Tests the drop controller: which piece is drawn next, how the claw follows the pointer, and when
 * control goes away and returns around drops, mixes, revives and game overs. The fixture's make
 * writes bare templates, builds a camera, game state, piece container and claw, and starts
 * recording the drawn indexes. Tests then step frames, feed the pointer and look at the
 * container's pieces. The first piece needs a frame after make, and the pointer moves the claw
 * only after SetGameState, so most tests open with those steps.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/GameManager.h"
#include "game/play/TemplateInfo.h"
#include "game/skins/SpawnClaws.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_Pieces.h"
#include "tests/game/play_TestSupport.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

struct ClawOptions {
    // Pasted into the scene as a finished JSON array, while claw below is a bare template name
    // that gets its quotes in make.
    std::string spawnable = R"(["bare/p0", "bare/p1", "bare/p2", "bare/p3", "bare/p4"])";
    float spawnDelay = 0.5f;
    float speed = 10;
    std::string claw = "bare/claw";
};

struct PlayClaw : ::testing::Test {
    std::unique_ptr<TestEngine> eng;
    GameManager* gm = nullptr;
    FruitManager* fm = nullptr;
    SpawnClaws* spawn = nullptr;
    engine::SceneObject* container = nullptr;
    engine::SceneObject* line = nullptr;
    // The first entry is the start's pick and the second the preview beside it. A further make in
    // the same test appends without clearing, so indexes are meaningful only after a single make.
    std::vector<int> draws;  // nextFruitIndex after every draw

    void make(ClawOptions o = {}) {
        play_test::registerFakes();
        TestEngineOptions to;
        to.assets = play_test::barePieceAssets();
        // Ends the old engine before the new one is constructed. Assigning alone would build the
        // new one first and have both alive for a moment, which matters because the controller and
        // the pointer are reached through static members.
        eng.reset();
        eng = std::make_unique<TestEngine>(to);
        std::string prefabs = "[";
        for (int t = 0; t <= 10; ++t) prefabs += std::string(t ? ", " : "") + "\"bare/p" + std::to_string(t) + "\"";
        prefabs += "]";
        auto roots = eng->build(R"([
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true,
                                                                          "orthographicSize": 8}]},
          {"name": "Game", "components": [{"type": "GameManager"}]},
          {"name": "Container"},
          {"name": "Claw", "position": [0, 5, 0], "components": [{"type": "FruitManager", "fruitPrefabs": )" +
                                prefabs + R"(, "spawnableFruits": )" + o.spawnable + R"(, "fruitsParent": "Container",
             "fruitSpawnLine": "Claw/Line", "spawnDelay": )" + std::to_string(o.spawnDelay) +
                                R"(, "speed": )" + std::to_string(o.speed) + R"(, "spatiu": 3,
             "targetParentObject": "Claw/Spawn"}],
           "children": [{"name": "Line", "active": false},
                        {"name": "Spawn", "components": [{"type": "SpawnClaws", "claws": [")" + o.claw + R"("]}]}]}])");
        ASSERT_EQ(roots.size(), 4u);
        gm = roots[1]->getComponent<GameManager>();
        container = roots[2];
        fm = roots[3]->getComponent<FruitManager>();
        line = roots[3]->child("Line");
        spawn = roots[3]->child("Spawn")->getComponent<SpawnClaws>();
        // The start's draw (the first pick) and the first spawn's draw have happened by now.
        engine::Template* first = play_test::fieldOf<engine::Template>(fm, "initialfruitToInstantiate");
        // Stays at the first tier if the private field cannot be read or is empty.
        FruitType t = FruitType::Unu;
        if (first && *first) templateFruitType(*first, t);
        draws.push_back(static_cast<int>(t));  // the droppable set lists tiers in order: index = tier
        draws.push_back(fm->NextFruitIndex());
        // Added after the build, so it misses the two draws made during it; that is why those are
        // pushed by hand above.
        FruitManager::onNextFruitIndexSet.add(roots[2], [this] { draws.push_back(fm->NextFruitIndex()); });
    }
    // Null both when no claw was spawned and when the claw has no animator.
    engine::AnimationController* clawAnimator() {
        engine::SceneObject* c = spawn->CurrentSpawnedObject();
        return c ? c->getComponent<engine::AnimationController>() : nullptr;
    }
    // Contains the held piece as well as the fallen ones, since the held piece is already a child
    // of the container. Pieces waiting for destruction are left out.
    std::vector<Fruit*> pieces() {
        std::vector<Fruit*> out;
        for (auto* c : container->children())
            if (!c->isMarkedForDestroy())
                if (auto* f = c->getComponent<Fruit>()) out.push_back(f);
        return out;
    }
    int heldCount() {
        int n = 0;
        for (Fruit* f : pieces()) n += f->IsHeld() ? 1 : 0;
        return n;
    }
    // World x to the pixel column under it (camera at x 0, 60 pixels per unit on a 540-wide screen).
    static engine::Vec2 screenAt(float worldX) { return {270 + worldX * 60, 300}; }
    // Press, hold and release fall in separate frames, so a tap takes holdFrames + 2 frames. The
    // default hold gives the claw time to travel; tests that only need a drop pass 2.
    void tap(float worldX, int holdFrames = 20) {
        engine::Pointer::feedDown(screenAt(worldX));
        eng->frames(1);
        engine::Pointer::feedMove(screenAt(worldX));
        eng->frames(holdFrames);
        engine::Pointer::feedUp(screenAt(worldX));
        eng->frames(1);
    }
};

}  // namespace

TEST_F(PlayClaw, TargetIsClampedByTheHeldPieceWidth) {
    make();
    struct Case {
        float width, pointer, expected;
    };
    // The limit on either side is 3, the scene's "spatiu", less half the piece's width: 2.5 for
    // width 1 and 2 for width 2. A pointer inside the limit, like 1.5 at width 2, comes back
    // unchanged.
    for (Case c : {Case{0, 10, 3}, Case{0, -10, -3}, Case{1, 10, 2.5f}, Case{1, -10, -2.5f}, Case{2, 10, 2},
                   Case{2, 1.5f, 1.5f}, Case{1, 2.5f, 2.5f}, Case{1, -2.6f, -2.5f}}) {
        // Set by hand in place of a real held piece, so the widths do not depend on what was
        // drawn.
        fm->sizeOfFruit = {c.width, c.width};
        engine::Vec3 t = fm->TargetPosition(c.pointer);
        EXPECT_FLOAT_EQ(t.x, c.expected) << "width " << c.width << " pointer " << c.pointer;
        EXPECT_FLOAT_EQ(t.y, FruitManager::cloudxPos.y);
        EXPECT_FLOAT_EQ(t.z, 0);
    }
}

TEST_F(PlayClaw, DragClosesOnTheTargetBySpeedTimesDelta) {
    make();
    struct Case {
        float speed, dt, startX, startZ, expectedX, expectedZ;
    };
    // A step covers speed x dt of the remaining way, held between 0 and 1. 10 x 0.05 is 0.5, so x
    // goes from 0 to 1 and z from 2 to 1; 100 x 0.02 is 2, held to 1, and lands on the target
    // without passing it; a negative dt moves nothing.
    for (Case c : {Case{10, 0.05f, 0, 2, 1, 1}, Case{10, 0.1f, 0, 2, 2, 0}, Case{100, 0.02f, 0, 2, 2, 0},
                   Case{0, 0.02f, 0.5f, 2, 0.5f, 2}, Case{10, -0.05f, 0.5f, 2, 0.5f, 2}}) {
        fm->transform().setPosition({c.startX, 5, c.startZ});
        fm->speed = c.speed;
        fm->Drag({2, 5, 0}, c.dt);
        engine::Vec3 p = fm->transform().position();
        EXPECT_NEAR(p.x, c.expectedX, 1e-5) << c.speed << " x " << c.dt;
        EXPECT_NEAR(p.z, c.expectedZ, 1e-5);
        // The shared static position has to follow the claw, as TargetPosition takes its height
        // from it.
        EXPECT_FLOAT_EQ(FruitManager::cloudxPos.x, p.x);
    }
}

TEST_F(PlayClaw, FirstPieceComesOnALaterFrameAndWaitsForPlay) {
    make();
    EXPECT_FALSE(fm->CanControl());
    EXPECT_TRUE(pieces().empty());
    ASSERT_EQ(draws.size(), 2u) << "the start draw and the spawn's draw";
    eng->frames(1);
    ASSERT_EQ(pieces().size(), 1u);
    Fruit* first = pieces()[0];
    EXPECT_EQ(static_cast<int>(first->fruitType), draws[0]) << "the first pick hangs in the claw";
    EXPECT_EQ(fm->NextFruitIndex(), draws[1]) << "the preview shows the one after";
    EXPECT_TRUE(fm->CanControl());
    EXPECT_FALSE(line->activeSelf());
    eng->seconds(0.25);
    EXPECT_TRUE(line->activeSelf()) << "the aim line shows 0.2 s later";
    // Still in Menu: the pointer is not read.
    tap(2.5f);
    EXPECT_EQ(heldCount(), 1);
    EXPECT_FLOAT_EQ(fm->transform().position().x, 0);
}

TEST_F(PlayClaw, DrawOrderFollowsThePreview) {
    make();
    eng->frames(1);
    gm->SetGameState();
    std::vector<int> created{static_cast<int>(pieces()[0]->fruitType)};
    for (int i = 0; i < 6; ++i) {
        tap(0, 2);
        // Longer than the 0.5 s spawn delay, so the next piece hangs in the claw before it is
        // read.
        eng->seconds(0.6);
        Fruit* held = fm->currentFruit.get();
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(held->IsHeld());
        created.push_back(static_cast<int>(held->fruitType));
    }
    // Each piece is the one that the preview showed when the one before it came.
    ASSERT_GE(draws.size(), created.size() + 1);
    // Draws run one ahead of pieces: piece i has the index drawn at i, and after seven pieces
    // draws[7] is what the preview shows.
    for (size_t i = 0; i < created.size(); ++i) EXPECT_EQ(created[i], draws[i]) << i;
    EXPECT_EQ(fm->NextFruitIndex(), draws[created.size()]);
}

TEST_F(PlayClaw, ClawTriggerForEachTier) {
    const char* expected[11] = {"BackChickenTrigger", "BackChickenTrigger", "BackTrigger",      "BackAlbinoTrigger",
                                "BackDonutTrigger",   "BackTrigger",        "BackTrigger",      "BackTrigger",
                                "BackTrigger",        "BackTrigger",        "BackTrigger"};
    for (int t = 0; t <= 10; ++t) {
        EXPECT_STREQ(FruitManager::ClawTriggerFor(static_cast<FruitType>(t)), expected[t]) << t;
        ClawOptions o;
        // With a single template in the droppable set the draw has only one outcome, so the tier
        // that sets the trigger is known.
        o.spawnable = "[\"bare/p" + std::to_string(t) + "\"]";
        make(o);
        engine::AnimationController* a = clawAnimator();
        ASSERT_NE(a, nullptr);
        // The test controller has no transitions to use a trigger up, so one set during make is
        // still readable. Checking all four names also catches a second trigger set by mistake.
        for (const char* name : {"BackChickenTrigger", "BackAlbinoTrigger", "BackDonutTrigger", "BackTrigger"})
            EXPECT_EQ(a->isTriggerSet(name), std::string(name) == expected[t]) << "tier " << t << " " << name;
    }
}

TEST_F(PlayClaw, APressAndReleaseInOneFrameStillDrops) {
    // A quick click: the input layer keeps the release for the next frame, so the press is taken, then the drop.
    make();
    eng->frames(1);
    gm->SetGameState();
    engine::Pointer::feedDown(screenAt(2));
    engine::Pointer::feedUp(screenAt(2));
    eng->frames(1);
    EXPECT_TRUE(fm->IsControlling());
    EXPECT_EQ(heldCount(), 1);
    eng->frames(1);
    EXPECT_EQ(heldCount(), 0) << "the release comes a frame later and drops the piece";
    EXPECT_FALSE(fm->IsControlling());
}

TEST_F(PlayClaw, PressHeldWhileControlIsOffIsTakenUpWhenControlReturns) {
    make();
    eng->frames(1);
    gm->SetGameState();
    tap(0, 2);
    EXPECT_FALSE(fm->CanControl());
    engine::Pointer::feedDown(screenAt(-2));
    eng->frames(1);
    EXPECT_FALSE(fm->IsControlling()) << "control is off: the press goes unseen";
    // Passes the 0.5 s spawn delay. No new press is fed, so control can only come from the one
    // still held.
    eng->seconds(0.55);  // the next piece comes; the press is still held
    ASSERT_TRUE(fm->CanControl());
    EXPECT_TRUE(fm->IsControlling()) << "the held press is taken up";
    // The claw starts to the right of the pointer's x of -2, so following it means a smaller x.
    float before = fm->transform().position().x;
    eng->frames(10);
    EXPECT_LT(fm->transform().position().x, before) << "and the claw moves from then on";
    engine::Pointer::feedUp(screenAt(-2));
    eng->frames(1);
    EXPECT_EQ(heldCount(), 0);
}

TEST_F(PlayClaw, BlockedInputNeitherMovesNorDrops) {
    make();
    eng->frames(1);
    gm->SetGameState();
    fm->BlockInputEnter();
    tap(2);
    EXPECT_EQ(heldCount(), 1);
    EXPECT_FLOAT_EQ(fm->transform().position().x, 0);
    fm->BlockInputExit();
    // The same tap as above, now unblocked, shows that the block alone had stopped the drop.
    tap(2);
    EXPECT_EQ(heldCount(), 0);
}

// A mix or a revive right after a drop must not hand control back before a new piece hangs in the claw:
// a tap then would drop the fallen piece again and start a second spawn, leaving one piece stuck in the claw.
TEST_F(PlayClaw, MixRightAfterADropGivesNoControlWithoutAHeldPiece) {
    ClawOptions o;
    // Longer than the 0.4 s a mix waits before giving control back, so that wait ends while the
    // claw is still empty.
    o.spawnDelay = 1.0f;
    make(o);
    eng->frames(1);
    gm->SetGameState();
    tap(0, 2);
    EXPECT_EQ(heldCount(), 0);
    gm->SetRewardedMix();
    eng->seconds(0.45);
    EXPECT_FALSE(fm->CanControl()) << "no held piece yet";
    // Comes while control is off, so it must neither drop anything nor start another spawn.
    tap(1, 2);
    eng->seconds(1.5);
    EXPECT_EQ(heldCount(), 1) << "exactly one new piece";
    // The fallen piece and the one new piece; a second spawn would make three.
    EXPECT_EQ(pieces().size(), 2u);
    EXPECT_TRUE(fm->CanControl());
    tap(1, 2);
    EXPECT_EQ(heldCount(), 0) << "and it drops normally";
}

TEST_F(PlayClaw, ReviveRightAfterADropGivesNoControlWithoutAHeldPiece) {
    ClawOptions o;
    // Outlasts the 1.05 s revive wait, so the check at 1.1 s falls between the end of that wait
    // and the new piece at 2 s.
    o.spawnDelay = 2.0f;
    make(o);
    eng->frames(1);
    gm->SetGameState();
    tap(0, 2);
    gm->SetGameoverState();
    EXPECT_FALSE(line->activeSelf());
    gm->SetReviveStateOn();
    eng->seconds(1.1);
    EXPECT_FALSE(fm->CanControl());
    eng->seconds(1.0);
    EXPECT_EQ(heldCount(), 1);
    EXPECT_TRUE(fm->CanControl()) << "the spawn gives control with the new piece";
}

TEST_F(PlayClaw, ControlTimelineAfterMixAndRevive) {
    make();
    eng->frames(1);
    gm->SetGameState();
    gm->SetRewardedMix();
    EXPECT_FALSE(fm->CanControl());
    // Just short of the 0.4 s wait; the next step takes it to 0.45 s.
    eng->seconds(0.35);
    EXPECT_FALSE(fm->CanControl());
    eng->seconds(0.1);
    EXPECT_TRUE(fm->CanControl()) << "back after 0.4 s in Game";

    gm->SetGameoverState();
    EXPECT_FALSE(fm->CanControl());
    gm->SetReviveStateOn();
    eng->seconds(1.0);
    EXPECT_FALSE(fm->CanControl());
    eng->seconds(0.1);
    EXPECT_TRUE(fm->CanControl()) << "back after 1.05 s while still in Revive";

    // A game over inside the revive wait: control stays off.
    gm->SetGameoverState();
    gm->SetReviveStateOn();
    eng->seconds(0.5);
    gm->SetGameoverState();
    // Brings the time since the revive to 1.5 s, well past 1.05 s, so a wait that ignored the new
    // game over would have returned control by now.
    eng->seconds(1.0);
    EXPECT_FALSE(fm->CanControl());

    // A mix in Gameover does not give control back either.
    gm->SetRewardedMix();
    eng->seconds(0.5);
    EXPECT_FALSE(fm->CanControl());
}

TEST_F(PlayClaw, SpawnDuringGameoverStillCreatesThePiece) {
    make();
    eng->frames(1);
    gm->SetGameState();
    tap(0, 2);
    gm->SetGameoverState();
    // The spawn started by the drop is due after 0.5 s and runs on through the game over.
    eng->seconds(0.6);
    EXPECT_EQ(heldCount(), 1);
    EXPECT_TRUE(fm->CanControl());
    tap(2);
    EXPECT_EQ(heldCount(), 1) << "the pointer is not read in Gameover";
}

// Whatever a release finds in the claw (nothing, or a piece that no longer hangs there), the claw gets its next
// piece; a piece that already fell is never dropped twice.
TEST_F(PlayClaw, ReleaseWithoutAHeldPieceStillSpawnsTheNext) {
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "piece gone" : "piece already released");
        make();
        eng->frames(1);
        gm->SetGameState();
        Fruit* before = fm->currentFruit.get();
        ASSERT_NE(before, nullptr);
        // The two ways to leave the claw without a held piece: the object is destroyed, or its
        // physics is switched on so that it falls without the controller's own drop.
        if (destroyed) engine::destroy(&before->object());
        else before->EnablePhysics();
        eng->frames(1);
        int drops = 0;
        FruitManager::onDrop.add(container, [&] { ++drops; });
        tap(0, 2);
        EXPECT_EQ(drops, 0);
        EXPECT_FALSE(fm->CanControl());
        eng->seconds(0.6);
        EXPECT_EQ(heldCount(), 1);
        EXPECT_TRUE(fm->CanControl());
        // Compared only while the old piece still exists; after a destroy its address could be
        // used again for the new one, and the comparison would mean nothing.
        if (!destroyed) {
            EXPECT_NE(fm->currentFruit.get(), before) << "a new piece, the fallen one stays loose";
        }
    }
}

TEST_F(PlayClaw, SkinPreviewRedrawsButCreatesNoPiece) {
    make();
    eng->frames(1);
    ASSERT_EQ(heldCount(), 1);
    Fruit* held = fm->currentFruit.get();
    size_t drawsBefore = draws.size();
    // Adds a root to the running scene, so the claw and its held piece stay as they are.
    auto hook = eng->build(R"({"name": "Hook", "components": [{"type": "PlayTestUpdateHook"}]})");
    auto* h = hook[0]->getComponent<play_test::UpdateHook>();
    for (int i = 0; i < 3; ++i) {
        // Queued so that it runs inside the frame's update, among the other components, and not
        // between frames.
        h->next = [this] { spawn->SpawnCurrentClawSelected(0); };  // a tap on a skin button
        eng->frames(3);
        EXPECT_TRUE(fm->inSkinsmenu);
    }
    EXPECT_EQ(draws.size(), drawsBefore + 3) << "each preview draws a new next piece";
    EXPECT_EQ(pieces().size(), 1u);
    EXPECT_EQ(fm->currentFruit.get(), held) << "the first piece stays in the claw";
}

TEST_F(PlayClaw, ClawWithoutAnimatorNeverGetsAPiece) {
    ClawOptions o;
    o.claw = "bare/clawNoAnim";
    make(o);
    // One frame is enough for the first piece in the other tests, so thirty leave no doubt that
    // none is coming.
    eng->frames(30);
    EXPECT_TRUE(pieces().empty());
    EXPECT_FALSE(fm->HasAnimator());
}

TEST_F(PlayClaw, EmptyDroppableSetIsAClearErrorAndNothingSpawns) {
    ClawOptions o;
    o.spawnable = "[]";
    make(o);
    EXPECT_TRUE(engine::Log::contains("spawnableFruits is empty", engine::LogLevel::Error));
    eng->frames(10);
    EXPECT_TRUE(pieces().empty());
}

TEST_F(PlayClaw, SecondDropControllerRemovesItself) {
    make();
    // A bare controller with no pieces or claw of its own. It has to give way while being built,
    // before any frame runs, and leave the shared Instance pointing at the first one.
    auto more = eng->build(R"({"name": "Claw2", "components": [{"type": "FruitManager"}]})");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_TRUE(more[0]->isMarkedForDestroy());
    EXPECT_TRUE(engine::Log::contains("Another instance of FirstScript already exists.", engine::LogLevel::Warning));
    EXPECT_EQ(FruitManager::Instance.get(), fm);
}
