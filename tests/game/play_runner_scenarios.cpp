// The play scene driven from outside, as a player or a script would: faults that show only there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

TEST(PlayRunner, EveryPieceHasAPathOfItsOwnThatNamesItBack) {
    // Six drops of the lowest tiers: several pieces of one tier lie side by side in the container.
    std::string script = "frames 3\ncall GameManager.SetGameState\nframes 40\n";
    for (int x : {60, 150, 240, 330, 420, 480})
        script += "pointer down " + std::to_string(x) + " 200\nframes 1\npointer up " + std::to_string(x) +
                  " 200\nframes 50\n";
    script += "dump objects\n";
    auto r = runRunner("--scene ZandelScene --seed 5", script);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    std::set<std::string> paths;
    std::string check;
    std::vector<engine::Json> pieces;
    for (auto& o : r.dumps[0]["objects"]) {
        std::string p = o["path"];
        EXPECT_TRUE(paths.insert(p).second) << "two objects share the path " << p;
        if (p.rfind("Box/Container/", 0) == 0 && o["components"].contains("Fruit") &&
            std::count(p.begin(), p.end(), '/') == 2) {
            pieces.push_back(o);
            check += " " + p + ":Fruit";
        }
    }
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_NE(check.find("#2:Fruit"), std::string::npos) << "some tier repeats: " << check;
    // Each path, given back to the runner, names that very piece.
    auto back = runRunner("--scene ZandelScene --seed 5", script + "dump" + check + "\n");
    ASSERT_EQ(back.status, 0) << back.err;
    ASSERT_EQ(back.dumps.size(), 2u);
    for (auto& piece : pieces) {
        std::string sel = piece["path"].get<std::string>() + ":Fruit";
        EXPECT_EQ(back.dumps[1][sel], piece["components"]["Fruit"]) << sel;
    }
}
