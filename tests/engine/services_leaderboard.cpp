// The local leaderboard screen and the local analytics service.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Analytics.h"
#include "engine/services/LeaderboardModule.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Gives each test a new engine and its local leaderboard, after checking that the service the game
// would get is that same board.
struct ServicesLeaderboard : ::testing::Test {
    TestEngine eng;
    engine::LeaderboardModule* m = nullptr;
    engine::LocalLeaderboard* board = nullptr;
    void SetUp() override {
        m = eng->module<engine::LeaderboardModule>();
        ASSERT_NE(m, nullptr);
        board = &m->local();
        ASSERT_EQ(engine::leaderboardService(), board);
    }
    // The layout depends on the screen size, so taps are worked out for the 540 x 960 screen the
    // positions in these tests assume.
    engine::LeaderboardLayout layout() { return engine::leaderboardLayout(540, 960); }
    // Press and release are fed together but take effect on successive frames, hence two frames.
    void tap(engine::Vec2 down, engine::Vec2 up) {
        engine::Pointer::feedDown(down);
        engine::Pointer::feedUp(up);
        eng.frames(2);
    }
    // Every text the frame draws, joined.
    std::string drawnText() {
        // Builds the draw list directly, so it shows the state right after a call, with no frame
        // in between. The separator keeps neighbouring texts from running together into a false
        // match.
        engine::DrawList list;
        eng->module<engine::RenderModule>()->buildDrawList(list);
        std::string all;
        for (auto& t : list.texts()) all += t.text + "|";
        return all;
    }
};

}  // namespace

TEST_F(ServicesLeaderboard, ListsThisDevicesStoredBestScore) {
    board->showLeaderboardUI();
    EXPECT_FALSE(board->hasScore());
    EXPECT_NE(drawnText().find("No score yet"), std::string::npos);
    ASSERT_TRUE(board->close());
    EXPECT_FALSE(board->close()) << "closing a closed screen reports it";

    // The score goes into the store while the screen is closed; showing it again picks up the new
    // value.
    eng->store().setInt("bestScoreKey", 4321);
    board->showLeaderboardUI();
    EXPECT_EQ(board->bestScore(), 4321);
    ASSERT_NE(m->screen(), nullptr);
    auto* screen = m->screen()->getComponent<engine::LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->bestScore, 4321) << "the runner sees it in dumps";
    EXPECT_NE(drawnText().find("4321"), std::string::npos);
    EXPECT_EQ(board->created(), 0);
}

TEST_F(ServicesLeaderboard, WhileShownItTakesEveryPressAndOnlyItsButtonsClose) {
    auto* ui = engine::uiModule();
    auto roots = eng.build(R"({"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 100}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "size": [0, 0]}, {"type": "Image"}]}]})");
    engine::SceneObject* button = roots[0]->child("Button");
    board->showLeaderboardUI();
    // The canvas below sorts at 100 and its button fills the screen, so the leaderboard has to win
    // over both.
    EXPECT_EQ(ui->hitTest({270, 480}), m->screen()) << "the wheel and clicks reach nothing below";

    const auto l = layout();
    struct Case {
        const char* what;
        engine::Vec2 down, up;
        bool closes;
    };
    // A button closes the screen only when the press and the release both land on it.
    const Case cases[] = {
        {"a tap on the card", l.entry.center(), l.entry.center(), false},
        {"a tap outside the card", {10, 10}, {10, 10}, false},
        {"pressed on CLOSE, released away", l.closeButton.center(), {10, 10}, false},
        {"the cross", l.cross.center(), l.cross.center(), true},
        {"CLOSE", l.closeButton.center(), l.closeButton.center(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases leave the screen open, so this call also runs while it is already
        // showing.
        board->showLeaderboardUI();
        tap(c.down, c.up);
        EXPECT_FALSE(engine::Pointer::down() || engine::Pointer::up()) << "the game saw no press";
        EXPECT_EQ(board->showing(), !c.closes);
    }
    // The last case closed the screen, so its object is gone and the button below takes hits
    // again.
    EXPECT_EQ(m->screen(), nullptr);
    EXPECT_EQ(ui->hitTest({270, 480}), button);
    // Escape (the back key) closes it as well.
    board->showLeaderboardUI();
    // The result says whether there was a screen to close: the first call closes it, the second
    // finds none.
    EXPECT_TRUE(m->back());
    EXPECT_FALSE(m->back());
    tap({100, 100}, {100, 100});
    EXPECT_FALSE(board->showing());
}

TEST(ServicesAnalytics, RepeatedStartsAreCountedAndOpenOneSession) {
    TestEngine eng;
    for (int i = 0; i < 3; ++i) engine::Analytics::start();
    engine::Analytics::progressionStart("ZandelScene");
    EXPECT_EQ(engine::Analytics::starts(), 3);
    // The engine is still alive here, so the events must reach the file without waiting for
    // shutdown.
    std::ifstream in(engine::Analytics::file());
    std::string line;
    int starts = 0, games = 0;
    while (std::getline(in, line)) {
        // The comparison adds 1 for a line that holds the event and 0 otherwise. Three calls to
        // start() leave one such line, while starts() still counts 3.
        starts += line.find("\"event\":\"start\"") != std::string::npos;
        games += line.find("\"progressionStart\"") != std::string::npos;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(engine::Analytics::file().parent_path(), eng.dataDir()) << "only the data folder is written";
}
