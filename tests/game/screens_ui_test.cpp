/*
 * Drives the UIManager through its button callbacks and the GameManager's states, and checks which
 * panels end up active. Most tests build a small scene from one shared JSON text, run engine time
 * by hand, and read the panels back as a string of ones and zeros. Coins and the best score are
 * checked both in the ScoreManager and in the store, since the two must agree. The navigation test
 * instead loads scenes from generated assets, because it has to see a reload replace the objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/LeaderboardModule.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreManager.h"
#include "game/rewards/LeaderBoard.h"
#include "game/screens/UIManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/screens_Support.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Panels in table order: menu, game, gameover, finish, settings, modes, skins.
const char* kPanels[] = {"Menu", "Game", "Over", "Finish", "Settings", "Modes", "Skins"};

// The objects come without the outer brackets, so a test can edit the text before wrapping it in
// an array. UI must stay last, because the tests find the UIManager through roots.back(). Fade
// starts inactive so that its being switched on can be seen.
const char* kUiObjects = R"(
  {"name": "Managers", "components": [{"type": "GameManager"}, {"type": "ScoreManager"}]},
  {"name": "Main Camera", "position": [0, 0, -10]},
  {"name": "Fade", "active": false},
  {"name": "Menu"}, {"name": "Game"}, {"name": "Over"}, {"name": "Finish"}, {"name": "Settings"},
  {"name": "Modes"}, {"name": "Skins", "active": false},
  {"name": "UI", "components": [{"type": "UIManager", "menuPanel": "Menu", "gamePanel": "Game",
    "gameoverPanel": "Over", "gameoverFinishPanel": "Finish", "settingsPanel": "Settings", "modesPanel": "Modes",
    "skinsPanel": "Skins", "fadeStart": "Fade", "mainCamera": "Main Camera"}]})";

// One engine with the shared scene. Coins go into the store before the scene is built, so that the
// ScoreManager finds them when it starts; with 0 the key is not written at all.
struct UiFixture {
    TestEngine eng;
    std::vector<engine::SceneObject*> roots;
    explicit UiFixture(int coins = 0) {
        if (coins) eng->store().setInt("Coins", coins);
        roots = eng.build(std::string("[") + kUiObjects + "]");
    }
    GameManager* gm() { return GameManager::instance.get(); }
    ScoreManager* score() { return ScoreManager::Instance.get(); }
    UIManager* ui() { return roots.back()->getComponent<UIManager>(); }
    // Searches root objects only. An unknown name records a failure and returns the first root, so
    // callers can use the result without a null check.
    engine::SceneObject* obj(const char* name) {
        for (auto* r : roots)
            if (r->name() == name) return r;
        ADD_FAILURE() << "no object " << name;
        return roots.front();
    }
    // Writes one digit per panel in the order of kPanels, from each panel's own active flag. With
    // only the Game panel on, the result is "0100000".
    std::string shown() {
        std::string s;
        for (const char* p : kPanels) s += obj(p)->activeSelf() ? '1' : '0';
        return s;
    }
};

// One row of the panel table: act runs on a freshly built fixture, and shown is the digit string
// expected afterwards.
struct PanelCase {
    const char* name;
    std::function<void(UiFixture&)> act;
    const char* shown;  // menu game over finish settings modes skins
};

}  // namespace

TEST(UIManagerTest, PanelsFollowEveryStateAndButton) {
    // Some rows pin less obvious rules. Closing the settings leads to the menu even when they were
    // opened during play. Opening the skins from the modes panel leaves Modes on, hence "0000011",
    // and the settings likewise leave Skins as it was. The 0.95 s and 1.02 s rows bracket the
    // one-second wait before the game-over panel.
    const PanelCase cases[] = {
        {"start in menu", [](UiFixture&) {}, "1000000"},
        {"play", [](UiFixture& f) { f.ui()->PlayButtonCallback(); }, "0100000"},
        {"game over, 0.95 s", [](UiFixture& f) { f.ui()->PlayButtonCallback(); f.gm()->SetGameoverState(); f.eng.seconds(0.95); }, "0100000"},
        {"game over, 1 s", [](UiFixture& f) { f.ui()->PlayButtonCallback(); f.gm()->SetGameoverState(); f.eng.seconds(1.02); }, "0010000"},
        {"revive", [](UiFixture& f) { f.gm()->SetGameoverState(); f.eng.seconds(1.1); f.gm()->SetReviveStateOn(); }, "0100000"},
        {"decline", [](UiFixture& f) { f.gm()->SetGameoverState(); f.eng.seconds(1.1); f.ui()->NoThanksButtonCallback(); }, "0001000"},
        {"settings from game over", [](UiFixture& f) { f.gm()->SetGameoverState(); f.eng.seconds(1.1); f.ui()->SettingsButtonCallback(); }, "0000100"},
        {"settings closed after game", [](UiFixture& f) { f.ui()->PlayButtonCallback(); f.ui()->SettingsButtonCallback(); f.ui()->CloseSettingsPanel(); }, "1000000"},
        {"modes", [](UiFixture& f) { f.ui()->ModesButtonCallback(); }, "0000010"},
        {"skins hides only the menu", [](UiFixture& f) { f.ui()->ModesButtonCallback(); f.ui()->SkinsMenu(); }, "0000011"},
        {"settings leave skins alone", [](UiFixture& f) { f.ui()->SkinsMenu(); f.ui()->SettingsButtonCallback(); }, "0000101"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps panel states and pending delayed calls from leaking
        // into the next one.
        UiFixture f;
        c.act(f);
        EXPECT_EQ(f.shown(), c.shown);
        EXPECT_TRUE(f.obj("Fade")->activeSelf()) << "fadeStart is switched on at start";
    }
}

TEST(UIManagerTest, GameOverPanelWaitsOnScaledTimeAndStoresBestAtOnce) {
    UiFixture f;
    f.ui()->PlayButtonCallback();
    f.score()->MergeProcessedCallback(FruitType::Cinci, {0, 0});  // 10 points
    f.gm()->SetGameoverState();
    EXPECT_EQ(f.eng->store().getInt("bestScoreKey"), 10) << "stored at the state change, not with the panel";
    // With the time scale at 0, three seconds of frames pass without using up the panel's delay.
    // After the scale returns to 1, a full second is still needed.
    engine::Time::setScale(0);
    f.eng.seconds(3);
    EXPECT_EQ(f.shown(), "0100000") << "held back while time stands still";
    engine::Time::setScale(1);
    f.eng.seconds(1.02);
    EXPECT_EQ(f.shown(), "0010000");
    // A second game over after a revive schedules the panel again.
    f.gm()->SetReviveStateOn();
    EXPECT_EQ(f.shown(), "0100000");
    EXPECT_TRUE(engine::Log::contains("revive", engine::LogLevel::Info));
    f.gm()->SetGameoverState();
    f.eng.seconds(0.5);
    EXPECT_EQ(f.shown(), "0100000");
    // 0.5 s and 0.55 s add up to 1.05 s since the second game over, just past the delay, which
    // shows that it started afresh.
    f.eng.seconds(0.55);
    EXPECT_EQ(f.shown(), "0010000");
}

// The price is 300: 299 coins are refused and stay untouched, 300 leaves 0, and 450 leaves 150.
// The state changes before the coins are taken, so code that reacts to Revive reads the unreduced
// balance.
TEST(UIManagerTest, CoinReviveNeedsThreeHundredAndPaysAfterTheRevive) {
    struct CoinCase {
        int coins;
        bool revives;
        int after;
    };
    for (CoinCase c : {CoinCase{299, false, 299}, CoinCase{300, true, 0}, CoinCase{450, true, 150}}) {
        SCOPED_TRACE(c.coins);
        UiFixture f(c.coins);
        f.gm()->SetGameoverState();
        int seen = -1;
        // Added after the game over, so it hears only later changes. The value -1 in seen means
        // that no Revive state was announced.
        GameManager::onGameStateChanged.add(f.roots[0], [&](GameState s) {
            if (s == GameState::Revive) seen = f.score()->coins;
        });
        f.ui()->PlayRevivePopCallback();
        EXPECT_EQ(f.gm()->IsReviveState(), c.revives);
        EXPECT_EQ(f.score()->coins, c.after);
        EXPECT_EQ(seen, c.revives ? c.coins : -1) << "revive listeners still see the old balance";
        // The store must already hold the new balance when the callback returns; no time is run in
        // between.
        EXPECT_EQ(f.eng->store().getInt("Coins"), c.revives ? c.after : c.coins);
    }
}

TEST(UIManagerTest, DeclineTwiceGrantsTwiceAndSkinsMoveTheCamera) {
    UiFixture f(5);
    f.gm()->SetGameoverState();
    f.ui()->NoThanksButtonCallback();
    f.ui()->NoThanksButtonCallback();
    // Each decline adds 10 and nothing blocks a repeat, so 5 + 10 + 10 makes 25.
    EXPECT_EQ(f.score()->coins, 25);
    f.ui()->SkinsMenu();
    engine::Vec3 p = f.obj("Main Camera")->transform().position();
    EXPECT_FLOAT_EQ(p.y, 7.2f);
    EXPECT_FLOAT_EQ(p.z, -8.5f);
}

TEST(UIManagerTest, WithoutScoreManagerButtonsLogAndGoOn) {
    TestEngine eng;
    std::string objects = kUiObjects;
    // The text searched for must match kUiObjects to the letter, spaces included. If it is not
    // found, replace() gets npos as its position and throws std::out_of_range, so a change to the
    // scene text cannot slip by unnoticed.
    objects.replace(objects.find(R"(, {"type": "ScoreManager"})"), std::string(R"(, {"type": "ScoreManager"})").size(), "");
    auto roots = eng.build("[" + objects + "]");
    auto* ui = roots.back()->getComponent<UIManager>();
    EXPECT_TRUE(engine::Log::contains("no ScoreManager", engine::LogLevel::Error));
    GameManager::instance->SetGameoverState();
    ui->PlayRevivePopCallback();
    ui->NoThanksButtonCallback();
    // Without a ScoreManager the coin revive is refused, so the state stays at Gameover, while the
    // decline still opens the finish panel.
    EXPECT_EQ(GameManager::instance->GetGameState(), GameState::Gameover);
    auto active = [&](const char* name) {
        for (auto* r : roots)
            if (r->name() == name) return r->activeSelf();
        return false;
    };
    EXPECT_TRUE(active("Finish"));
    // The game-over panel's delayed call is never cancelled: a decline within the second is covered by it.
    eng.seconds(1.1);
    EXPECT_TRUE(active("Over"));
    EXPECT_FALSE(active("Finish"));
}

TEST(UIManagerTest, NextAndBackFromSkinsReloadTheModeBuildWorldWithoutSceneChangesNothing) {
    TestEngine eng(TestEngineOptions{.assets = screens_test::navAssets(kUiObjects)});
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("DinoScene", err)) << err;
    // Presses one button and tells whether the scene was reloaded. The Ref empties when the
    // UIManager it points to is destroyed, and the two frames give a requested load time to
    // happen. The manager is looked up on each press, because an earlier reload has replaced the
    // previous one.
    auto press = [&](void (UIManager::*handler)()) {
        UIManager* ui = engine::findFirst<UIManager>();
        engine::Ref<UIManager> before(ui);
        (ui->*handler)();
        eng.frames(2);
        return !before;  // a reload replaced it
    };
    EXPECT_TRUE(press(&UIManager::NextButtonCallback));
    EXPECT_EQ(engine::Scenes::activeName(), "DinoScene");
    EXPECT_TRUE(press(&UIManager::BackFromSkins));
    EXPECT_EQ(engine::Scenes::activeIndex(), 3);
    // There is no scene to load for this button, so the same UIManager survives and press()
    // returns false; the error in the log names the scene.
    EXPECT_FALSE(press(&UIManager::BuildWorld));
    EXPECT_EQ(engine::Scenes::activeName(), "DinoScene");
    EXPECT_TRUE(engine::Log::contains("BuildScene", engine::LogLevel::Error));
}

TEST(UIManagerTest, LeaderboardOpensWithoutAHolderAndPrivacyNamesTheShippedPage) {
    UiFixture f;
    auto* board = f.eng->module<engine::LeaderboardModule>();
    ASSERT_NE(board, nullptr);
    // This precondition matters: with a LeaderBoard instance present, the callback would not have
    // to fall back on the service itself.
    ASSERT_FALSE(game::LeaderBoard::Instance);
    f.ui()->ShowLeaderBoard();
    EXPECT_TRUE(board->local().showing()) << "asked of the service directly";
    f.ui()->PrivacyPolicyButton();
    EXPECT_TRUE(engine::Log::contains("file:///", engine::LogLevel::Info)) << "headless: named, not opened";
    EXPECT_TRUE(engine::Log::contains("/web/privacy.html", engine::LogLevel::Info));
}
