/*
 * Checks GameManager's state changes, revives and mixes by calling it as buttons and videos would.
 * SetUp() builds a manager and a fake achievement registry, then attaches listeners that record
 * each state raised and count the mixes. A mix either runs at once, when one is stored and the
 * cooldown is over, or leaves mixOn set until SetRewardedMix() completes it. Tests choose between
 * these routes by writing mixesKey and advancing the engine's clock.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "game/play/GameManager.h"
#include "game/play/PlayServices.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_TestSupport.h"

using namespace game;
using testing_support::TestEngine;

namespace {

struct PlayState : ::testing::Test {
    TestEngine eng;
    GameManager* gm = nullptr;
    play_test::FakeAchievements* ach = nullptr;
    std::vector<GameState> states;
    int mixes = 0;

    void SetUp() override {
        play_test::registerFakes();
        auto roots = eng.build(R"([{"name": "Game", "components": [{"type": "GameManager"}]},
                                   {"name": "Ach", "components": [{"type": "PlayTestFakeAchievements"}]}])");
        ASSERT_EQ(roots.size(), 2u);
        gm = roots[0]->getComponent<GameManager>();
        ach = roots[1]->getComponent<play_test::FakeAchievements>();
        *play_test::fieldOf<engine::Ref<game::AchievementManager>>(gm, "achievementManager") = ach;
        // Attached after the build, so a state set while the manager starts is not recorded and
        // the list begins with the test's own first change.
        GameManager::onGameStateChanged.add(roots[1], [this](GameState s) { states.push_back(s); });
        GameManager::onMix.add(roots[1], [this] { ++mixes; });
    }
};

}  // namespace

TEST_F(PlayState, StartsInMenuWithShadowDistance20) {
    EXPECT_EQ(gm->GetGameState(), GameState::Menu);
    EXPECT_FLOAT_EQ(shadowDistance(), 20.0f);
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_FALSE(gm->reviveOn);
    EXPECT_FALSE(gm->mixOn);
}

// Setting the current state again is not filtered out: two SetGameoverState() calls raise two
// events, so listeners must cope with repeats.
TEST_F(PlayState, PlayEntersGameAndSameStateRaisesAgain) {
    gm->SetGameState();
    EXPECT_TRUE(gm->IsGameState());
    gm->SetGameoverState();
    gm->SetGameoverState();
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Game, GameState::Gameover, GameState::Gameover}));
    EXPECT_FALSE(gm->IsReviveState());
}

TEST_F(PlayState, EveryGameStartSendsOneProgressionStartNamedForTheFirstMode) {
    gm->SetGameState();
    gm->SetGameoverState();
    gm->SetGameState();
    std::ifstream in(engine::Analytics::file());
    std::vector<engine::Json> events;
    // The analytics file holds one JSON object per line, so the number of lines is the number of
    // events. The game over between the two starts adds none.
    for (std::string line; std::getline(in, line);) events.push_back(engine::Json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    for (auto& e : events) {
        EXPECT_EQ(e["event"], "progressionStart");
        // The objects here come from inline JSON and not from a scene of this name, so the name
        // does not follow what is loaded.
        EXPECT_EQ(e["name"], "ZandelScene");
    }
}

TEST_F(PlayState, CoinReviveEntersReviveClearsFlagAndReports) {
    gm->SetGameoverState();
    gm->reviveOn = true;
    // Starts as false so that the check below also fails if the listener never runs.
    bool seenDuring = false;
    GameManager::onGameStateChanged.add(&gm->object(), [&](GameState) { seenDuring = gm->reviveOn; });
    gm->SetReviveStateOn();
    EXPECT_TRUE(seenDuring) << "listeners run while reviveOn still holds its old value";
    EXPECT_TRUE(gm->IsReviveState());
    EXPECT_FALSE(gm->reviveOn);
    ASSERT_EQ(ach->plus.size(), 1u);
    EXPECT_EQ(ach->plus[0], (std::pair<std::string, int>{"revive", 1}));
}

TEST_F(PlayState, MixWithoutStoredMixesStaysPendingUntilAVideoGrantsBoth) {
    // A negative count is treated like zero: the press asks for a video and raises no mix.
    for (int stored : {0, -3}) {
        engine::store().setInt("mixesKey", stored);
        gm->SetMix();
        EXPECT_TRUE(gm->mixOn);
        EXPECT_EQ(mixes, 0);
    }
    EXPECT_TRUE(engine::Log::contains("adsManager", engine::LogLevel::Warning));
    // A revive video closes after its reward: first the revive, then the mix.
    gm->SetReviveState();
    EXPECT_TRUE(gm->reviveOn);
    gm->SetReviveStateOn();
    // Completes the press left pending above: it raises the mix, clears mixOn and reports it,
    // while the state stays Revive.
    gm->SetRewardedMix();
    EXPECT_EQ(states.back(), GameState::Revive);
    EXPECT_EQ(mixes, 1);
    EXPECT_FALSE(gm->mixOn);
    EXPECT_EQ(ach->plus.back(), (std::pair<std::string, int>{"mix", 1}));
}

TEST_F(PlayState, StoredMixHasCooldownAndSecondPressStaysPending) {
    engine::store().setInt("mixesKey", 2);
    gm->SetMix();
    EXPECT_EQ(mixes, 1);
    EXPECT_FALSE(gm->mixOn);
    EXPECT_FALSE(gm->MixesButton());
    eng.seconds(1.0);
    gm->SetMix();  // inside the 1.5 s cooldown
    EXPECT_EQ(mixes, 1);
    EXPECT_TRUE(gm->mixOn);
    // 1.6 s have now passed since the mix. The refused press at 1.0 s did not restart the wait, or
    // the button would stay off until 2.5 s.
    eng.seconds(0.6);
    EXPECT_TRUE(gm->MixesButton());
}

TEST_F(PlayState, ZeroTestComesBeforeCooldown) {
    engine::store().setInt("mixesKey", 1);
    gm->SetMix();
    EXPECT_EQ(mixes, 1);
    engine::store().setInt("mixesKey", 0);  // what the mix counter stores after spending the last one
    // Without this, the match below could come from an earlier message rather than from the second
    // press.
    engine::Log::clear();
    // No time has passed since the first mix, so the cooldown is still running, yet an empty count
    // sends the press to the video.
    gm->SetMix();
    EXPECT_TRUE(engine::Log::contains("adsManager.ShowRewarded"));
}

// The cooldown counts scaled time: 3.0 s at scale 0 add nothing, and the 1.6 s after that are
// enough to pass 1.5 s.
TEST_F(PlayState, CooldownStopsAtTimeScaleZero) {
    engine::store().setInt("mixesKey", 5);
    gm->SetMix();
    engine::Time::setScale(0);
    eng.seconds(3.0);
    EXPECT_FALSE(gm->MixesButton());
    engine::Time::setScale(1);
    eng.seconds(1.6);
    EXPECT_TRUE(gm->MixesButton());
}

TEST_F(PlayState, SecondGameManagerRemovesItself) {
    auto roots = eng.build(R"({"name": "Game2", "components": [{"type": "GameManager"}]})");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->isMarkedForDestroy());
    EXPECT_EQ(GameManager::instance.get(), gm);
    eng.frames(1);
    // Checked again after the frame, because the removal of the second manager must not clear the
    // instance that the first one holds.
    EXPECT_EQ(GameManager::instance.get(), gm);
}
