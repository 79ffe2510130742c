#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/Fruit.h"
#include "game/play/GameManager.h"
#include "game/play/GameoverManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

namespace {

// A dead line at y 5 and a container with one bare piece of height 2 (no physics needed to watch it).
const char* kWatchScene = R"([
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "DeadLine", "position": [0, 5, 0]},
  {"name": "Container", "children": [
    {"name": "Note"},
    {"name": "Piece", "position": [0, 0, 0], "components": [{"type": "Fruit"}],
     "children": [{"name": "bounds", "scale": [2, 2, 1]}]}]},
  {"name": "Watch", "components": [{"type": "GameoverManager", "deadLine": "DeadLine",
                                    "fruitsParent": "Container", "durationThreshold": 0.8}]}
])";

struct PlayWatch : ::testing::Test {
    TestEngine eng;
    GameManager* gm = nullptr;
    GameoverManager* watch = nullptr;
    Fruit* piece = nullptr;

    void SetUp() override {
        auto roots = eng.build(kWatchScene);
        ASSERT_EQ(roots.size(), 4u);
        gm = roots[0]->getComponent<GameManager>();
        watch = roots[3]->getComponent<GameoverManager>();
        piece = roots[2]->child("Piece")->getComponent<Fruit>();
        piece->inthecloud = "n";  // released: it stays where the test puts it
        gm->SetGameState();
    }
    void placeLowerEdgeAt(float y) { piece->transform().setPosition({0, y + 1.0f, 0}); }
    // Frames until the game is over (at most `limit`); -1 if it never ends.
    int framesUntilGameover(int limit) {
        for (int i = 1; i <= limit; ++i) {
            eng.frames(1);
            if (gm->GetGameState() == GameState::Gameover) return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(PlayWatch, AboveMeansStrictlyAboveTheLine) {
    piece->hasCollided = true;
    struct Case {
        float lowerEdge;
        bool above;
    };
    for (Case c : {Case{5.0f, false}, Case{4.0f, false}, Case{5.01f, true}}) {
        placeLowerEdgeAt(c.lowerEdge);
        EXPECT_EQ(watch->IsFruitAboveLine(), c.above) << c.lowerEdge;
    }
}

TEST_F(PlayWatch, UntouchedPieceNeverStartsTheTimer) {
    placeLowerEdgeAt(8);
    eng.seconds(3);
    EXPECT_FALSE(watch->timerOn);
    EXPECT_EQ(gm->GetGameState(), GameState::Game);
}

TEST_F(PlayWatch, ThresholdCountsFromTheFrameAfterTheStart) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    eng.frames(1);  // frame 0: the timer starts at 0
    ASSERT_TRUE(watch->timerOn);
    EXPECT_EQ(watch->timer, 0.0f);
    float sum = 0;
    int expected = 0;
    while (sum < 0.8f) {
        sum += static_cast<float>(1.0 / 60.0);
        ++expected;
    }
    EXPECT_EQ(framesUntilGameover(200), expected);
    EXPECT_TRUE(watch->isGameover);
    EXPECT_TRUE(engine::Log::contains("Gameover", engine::LogLevel::Error));
}

TEST_F(PlayWatch, FallingBackResetsTheTimer) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    eng.seconds(0.5);
    EXPECT_TRUE(watch->timerOn);
    placeLowerEdgeAt(3);
    eng.frames(1);
    EXPECT_FALSE(watch->timerOn);
    EXPECT_EQ(watch->timer, 0.0f);
    placeLowerEdgeAt(8);
    eng.seconds(0.7);
    EXPECT_EQ(gm->GetGameState(), GameState::Game) << "a new rise starts from 0";
    EXPECT_GT(framesUntilGameover(20), 0);
}

// Every revive gives the same chance: the watch pauses for 1 s, then a piece must stay above the line for the
// whole threshold again; a piece that is above when the watch resumes but settles below in time ends nothing.
TEST_F(PlayWatch, EveryReviveResumesAfterOneSecondWithTheFullThreshold) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    ASSERT_GT(framesUntilGameover(100), 0);
    for (int revive = 1; revive <= 2; ++revive) {
        SCOPED_TRACE(revive);
        gm->SetReviveStateOn();
        eng.seconds(1.2);
        placeLowerEdgeAt(0);  // the shaken pile settles below the line
        eng.seconds(1.0);
        EXPECT_EQ(gm->GetGameState(), GameState::Revive);
        placeLowerEdgeAt(8);
        int frames = framesUntilGameover(120);
        EXPECT_GE(frames, 48) << "the full 0.8 s above the line";
        EXPECT_LE(frames, 50);
    }
    // A pile that stays above ends the game once the pause and the threshold have passed, not at the pause's end.
    gm->SetReviveStateOn();
    int frames = framesUntilGameover(200);
    EXPECT_GE(frames, 60 + 48);
    EXPECT_LE(frames, 60 + 51);
}

TEST_F(PlayWatch, ReviveWithClearPileStopsTheTimer) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    ASSERT_GT(framesUntilGameover(100), 0);
    placeLowerEdgeAt(0);
    gm->SetReviveStateOn();
    eng.seconds(1.2);
    EXPECT_FALSE(watch->isGameover);
    EXPECT_FALSE(watch->timerOn);
    EXPECT_EQ(gm->GetGameState(), GameState::Revive);
}

TEST_F(PlayWatch, MixPausesForOneSecondAndKeepsTheTimer) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    eng.seconds(0.5);
    float before = watch->timer;
    gm->SetRewardedMix();
    EXPECT_TRUE(watch->isGameover);
    eng.seconds(0.9);
    EXPECT_EQ(watch->timer, before) << "suspended: the timer stands";
    EXPECT_EQ(gm->GetGameState(), GameState::Game);
    eng.seconds(0.2);
    EXPECT_FALSE(watch->isGameover);
    EXPECT_GT(watch->timer, before);
    EXPECT_GT(framesUntilGameover(30), 0) << "continues from where it stood, not from 0";
}

TEST_F(PlayWatch, TimeScaleZeroFreezesTimerAndPause) {
    piece->hasCollided = true;
    placeLowerEdgeAt(8);
    eng.seconds(0.3);
    float before = watch->timer;
    engine::Time::setScale(0);
    eng.seconds(5);
    EXPECT_EQ(watch->timer, before);
    EXPECT_EQ(gm->GetGameState(), GameState::Game);
    gm->SetRewardedMix();
    eng.seconds(5);
    EXPECT_TRUE(watch->isGameover) << "the 1 s pause does not advance either";
    engine::Time::setScale(1);
}

TEST_F(PlayWatch, PieceWithoutBoundsIsMeasuredByItsCentre) {
    auto more = eng.build(R"({"name": "Loose", "components": [{"type": "Fruit", "hasCollided": true}]})");
    ASSERT_EQ(more.size(), 1u);
    more[0]->getComponent<Fruit>()->inthecloud = "n";
    more[0]->setParent(eng->world().findObject("Container"));
    more[0]->transform().setPosition({0, 5.5f, 0});
    EXPECT_TRUE(watch->IsFruitAboveLine());
    EXPECT_TRUE(engine::Log::contains("no \"bounds\" child", engine::LogLevel::Warning));
}

// The walk keeps the "bounds" child it found between frames; any change to which child that is shows at once.
TEST_F(PlayWatch, TheBoundsChildIsFollowedThroughChanges) {
    piece->hasCollided = true;
    engine::SceneObject& p = piece->object();
    engine::SceneObject* bounds = p.child("bounds");
    ASSERT_NE(bounds, nullptr);
    // Centre at 5.5: with the bounds of height 2 the lower edge is 4.5, below the line; by its centre, above.
    p.transform().setPosition({0, 5.5f, 0});
    EXPECT_FALSE(watch->IsFruitAboveLine());
    bounds->setName("old bounds");
    EXPECT_TRUE(watch->IsFruitAboveLine()) << "renamed away: measured by the centre";
    engine::SceneObject* fresh = eng->world().createObject("bounds", &p);
    fresh->transform().setLocalScale({1, 4, 1});
    EXPECT_FALSE(watch->IsFruitAboveLine()) << "a new child of that name: lower edge 3.5";
    fresh->transform().setLocalScale({1, 0.5f, 1});
    EXPECT_TRUE(watch->IsFruitAboveLine()) << "its height is read every time: lower edge 5.25";
    bounds->setName("bounds");
    EXPECT_FALSE(watch->IsFruitAboveLine()) << "the first child of that name counts again";
    bounds->setParent(nullptr);
    EXPECT_TRUE(watch->IsFruitAboveLine()) << "moved out: the second one counts";
    engine::destroy(fresh);
    eng.frames(1);
    p.transform().setPosition({0, 5.5f, 0});
    EXPECT_TRUE(watch->IsFruitAboveLine()) << "destroyed: measured by the centre";
    bounds->setParent(&p);
    EXPECT_FALSE(watch->IsFruitAboveLine()) << "moved back in";
}
