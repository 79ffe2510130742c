// The play scene driven from outside, as a player or a script would: faults that show only there.
#include <gtest/gtest.h>

#include "tests/engine/TestEngine.h"

using testing_support::runRunner;

TEST(PlayRunner, AQuickTapWithinOneFrameDropsThePiece) {
    // Press and release arrive before the same frame (a short click between two frames of the window).
    auto r = runRunner("--scene ZandelScene --seed 2", R"(
frames 3
call GameManager.SetGameState
frames 60
dump Claw:FruitManager.canControl
pointer down 400 200
pointer up 400 200
frames 1
dump Claw:FruitManager.isControlling Claw:FruitManager.canControl
frames 1
dump Claw:FruitManager.isControlling Claw:FruitManager.canControl
)");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u) << r.out;
    EXPECT_EQ(r.dumps[0]["Claw:FruitManager.canControl"], true);
    EXPECT_EQ(r.dumps[1]["Claw:FruitManager.isControlling"], true) << "the press is taken first";
    EXPECT_EQ(r.dumps[2]["Claw:FruitManager.isControlling"], false);
    EXPECT_EQ(r.dumps[2]["Claw:FruitManager.canControl"], false) << "then the release drops the piece";
}

TEST(PlayRunner, ClosingTheReviveVideoEarlyGrantsNothingAndTheRequestStaysPending) {
    // The close button sits top right: its middle is at (492, 48) on the 540x960 screen.
    auto r = runRunner("--scene ZandelScene", R"(
frames 3
call GameManager.SetGameState
frames 30
call GameManager.SetGameoverState
frames 2
call GameManager.SetReviveState
frames 60
dump adsManager.videoShowing time
pointer down 492 48
pointer up 492 48
frames 3
dump adsManager.videoShowing adsManager.rewardOn GameManager.gameState GameManager.reviveOn time
)");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u) << r.out;
    EXPECT_EQ(r.dumps[0]["adsManager.videoShowing"], true);
    EXPECT_EQ(r.dumps[0]["time"]["scale"], 0.0);
    const auto& after = r.dumps[1];
    EXPECT_EQ(after["adsManager.videoShowing"], false);
    EXPECT_EQ(after["adsManager.rewardOn"], false);
    EXPECT_EQ(after["GameManager.gameState"], "Gameover") << "no revive for a video closed early";
    EXPECT_EQ(after["GameManager.reviveOn"], true);
    EXPECT_EQ(after["time"]["scale"], 1.0);
}
