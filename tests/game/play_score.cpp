/*
 * Checks how a ScoreManager turns merges into points, and how it shows, stores and reports them
 * when a game ends. Each test first calls make(), which starts a new engine, lets the caller put
 * values in the store and then builds the scene. Merges arrive through the static MergeManager
 * event, as no other manager is in the scene. Results are read back from the label texts, from the
 * engine's store and from the lists that a fake achievement registry keeps. Fields such as the
 * score are written by name, so a test can begin just below a limit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/play/MergeManager.h"
#include "game/play/ScoreManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_TestSupport.h"

using namespace game;
using testing_support::TestEngine;

namespace {

// The order of the three roots matters, because make() picks them by index: labels, manager, fake
// registry. The manager finds its texts by path, so renaming a child of Labels means changing the
// matching path as well. The key totaolCoinsScoreText has to stay spelled this way, since the coin
// total labels are filled through it.
const char* kScoreScene = R"([
  {"name": "Labels", "children": [
    {"name": "Score", "components": [{"type": "Text", "text": "-"}]},
    {"name": "ScoreOver", "components": [{"type": "Text", "text": "-"}]},
    {"name": "ScoreFinish", "components": [{"type": "Text", "text": "-"}]},
    {"name": "Best", "components": [{"type": "Text", "text": "best"}]},
    {"name": "BestFinish", "components": [{"type": "Text", "text": "best"}]},
    {"name": "OrangesWon", "components": [{"type": "Text", "text": "-"}]},
    {"name": "OrangesTotal", "components": [{"type": "Text", "text": "-"}]},
    {"name": "CoinsWon", "components": [{"type": "Text", "text": "-"}]},
    {"name": "CoinsTotal", "components": [{"type": "Text", "text": "-"}]},
    {"name": "CoinsTotal2", "components": [{"type": "Text", "text": "-"}]}]},
  {"name": "Score", "components": [{"type": "ScoreManager",
    "gameScoreText": "Labels/Score", "gameScoreTextGameOver": "Labels/ScoreOver",
    "gameScoreTextGameOverFinish": "Labels/ScoreFinish", "menuBestScoreText": "Labels/Best",
    "menuBestScoreTextFinish": "Labels/BestFinish", "currentOrangesScoreText": "Labels/OrangesWon",
    "totalOrangesScoreText": ["Labels/OrangesTotal"], "currentCoinsScoreText": "Labels/CoinsWon",
    "totaolCoinsScoreText": ["Labels/CoinsTotal", "Labels/CoinsTotal2"]}]},
  {"name": "Ach", "components": [{"type": "PlayTestFakeAchievements"}]}
])";

// The pointers stay null until make() has run, and they refer to objects of the current engine, so
// a second make() replaces all of them.
struct PlayScore : ::testing::Test {
    std::unique_ptr<TestEngine> eng;
    ScoreManager* sm = nullptr;
    play_test::FakeAchievements* ach = nullptr;
    std::vector<engine::SceneObject*> roots;

    // Builds the scene; `stored` runs first, as values a previous session left.
    void make(int sceneNumber = 1, const std::function<void()>& stored = {}) {
        // The scene names the PlayTestFakeAchievements type, so it has to be registered before the
        // build.
        play_test::registerFakes();
        // Ends the old engine before the next one is constructed. With the assignment alone,
        // make_unique would create the second engine while the first still existed.
        eng.reset();
        eng = std::make_unique<TestEngine>();
        // Runs between the engine's start and the build: the store is already there, and the
        // components have not yet been created.
        if (stored) stored();
        roots = eng->build(kScoreScene);
        ASSERT_EQ(roots.size(), 3u);
        sm = roots[1]->getComponent<ScoreManager>();
        ach = roots[2]->getComponent<play_test::FakeAchievements>();
        *play_test::fieldOf<engine::Ref<game::AchievementManager>>(sm, "achievementManager") = ach;
        *play_test::fieldOf<int>(sm, "sceneNumber") = sceneNumber;
    }
    // Looks under the Labels root alone, so "Score" here is the text and not the root object that
    // carries the manager.
    std::string label(const char* name) {
        return roots[0]->child(name)->getComponent<engine::Text>()->text;
    }
    // Writes the field directly, so no points are awarded, no threshold is tested and no label
    // changes until the next call into the manager.
    void setScore(int s) { *play_test::fieldOf<int>(sm, "score") = s; }
    void merge(FruitType t) { MergeManager::onMergeProcessed.raise(t, engine::Vec2{0, 0}); }
};

}  // namespace

TEST_F(PlayScore, PointsByResultTier) {
    make();
    // Tier t is worth t * (t + 1) / 2 points, so the lowest result gives nothing and index 10
    // gives 55. One merge of each tier adds up to 220.
    const int expected[11] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55};
    int total = 0;
    for (int t = 0; t < 11; ++t) {
        merge(static_cast<FruitType>(t));
        total += expected[t];
        EXPECT_EQ(sm->Score(), total) << "tier " << t;
    }
    EXPECT_EQ(label("Score"), std::to_string(total));
    EXPECT_EQ(label("ScoreOver"), std::to_string(total));
    EXPECT_EQ(label("ScoreFinish"), std::to_string(total));
    // An Unspe result adds 1 to the mode's top-tier key (build index 1).
    ASSERT_EQ(ach->plus.size(), 1u);
    EXPECT_EQ(ach->plus[0], (std::pair<std::string, int>{"croco-tobbo", 1}));
}

// Scene number 3 selects the dinopoints key. A crossing sends two reports, the general points key
// and the mode's own key, both with the score after the merge.
TEST_F(PlayScore, ThresholdCrossingsReportOnceEach) {
    make(3);
    setScore(2490);
    merge(FruitType::Unspe);  // 2545
    ASSERT_EQ(ach->set.size(), 2u);
    EXPECT_EQ(ach->set[0], (std::pair<std::string, int>{"points", 2545}));
    EXPECT_EQ(ach->set[1], (std::pair<std::string, int>{"dinopoints", 2545}));
    // 2545 + 55 = 2600 passes no further threshold, so the list stays at two entries.
    merge(FruitType::Unspe);
    EXPECT_EQ(ach->set.size(), 2u) << "no second report above 2500";
    // One merge crossing several thresholds reports each of them.
    setScore(8990);
    merge(FruitType::Unspe);  // 9045: 5000 and 9000
    // Two thresholds with two reports each add four entries to the earlier two.
    EXPECT_EQ(ach->set.size(), 6u);
    setScore(9990);
    merge(FruitType::Zece);  // 10035
    EXPECT_EQ(ach->set.size(), 8u);
    EXPECT_EQ(ach->set.back(), (std::pair<std::string, int>{"dinopoints", 10035}));
    // Both the old and the new score, 20000 and 20045, lie above the thresholds tested here, so
    // nothing is added.
    setScore(20000);
    merge(FruitType::Zece);
    EXPECT_EQ(ach->set.size(), 8u);
}

TEST_F(PlayScore, BestScoreAtGameOverIsStoredAndFlushed) {
    make(1);
    EXPECT_EQ(label("Best"), "best") << "best-score labels keep their text until the first game over";
    sm->CalculateBestScore();
    // The default of -1 tells a stored 0 from a key that was never written: a first game over with
    // score 0 still writes all three keys.
    EXPECT_EQ(engine::store().getInt("bestScoreKey", -1), 0);
    EXPECT_EQ(engine::store().getInt("newBestScoreKey", -1), 0);
    EXPECT_EQ(engine::store().getInt("LeaderFirst", -1), 0);
    setScore(120);
    sm->CalculateBestScore();
    EXPECT_EQ(engine::store().getInt("bestScoreKey"), 120);
    EXPECT_EQ(engine::store().getInt("LeaderFirst"), 1);
    EXPECT_EQ(label("Best"), "120");
    EXPECT_EQ(label("BestFinish"), "120");
    EXPECT_FALSE(engine::store().dirty()) << "flushed even though the stand-in registry flushes nothing";
    // One save for each of the two CalculateBestScore() calls, including the one that left the
    // best at 0.
    EXPECT_EQ(ach->saves, 2);
}

// With 300 stored and 120 scored, the general points key gets the best score while the mode's key
// gets this game's score.
TEST_F(PlayScore, LowerScoreKeepsBestAndReportsBoth) {
    make(1, [] {
        engine::store().setInt("bestScoreKey", 300);
        engine::store().setInt("newBestScoreKey", 300);
    });
    setScore(120);
    sm->CalculateBestScore();
    EXPECT_EQ(engine::store().getInt("bestScoreKey"), 300);
    EXPECT_EQ(engine::store().getInt("newBestScoreKey"), 300);
    ASSERT_EQ(ach->set.size(), 2u);
    EXPECT_EQ(ach->set[0], (std::pair<std::string, int>{"points", 300}));
    EXPECT_EQ(ach->set[1], (std::pair<std::string, int>{"crocopoints", 120}));
}

// Oranges are a tenth of the score, rounded down: 1234 gives 123 and 9 gives 0. Coins are a flat
// 10 whatever the score, so 5 becomes 15 in both cases.
TEST_F(PlayScore, ClosingTheGameGrantsOrangesAndCoins) {
    struct Case {
        int score, oranges;
    };
    for (Case c : {Case{1234, 123}, Case{9, 0}}) {
        // Building anew for each case resets the fake's lists too, so the exact comparison below
        // sees the reports of one closing.
        make(2, [] {
            engine::store().setInt("orangesKey", 7);
            engine::store().setInt("Coins", 5);
        });
        setScore(c.score);
        sm->CalculateOranges();
        EXPECT_EQ(sm->Oranges(), c.oranges);
        EXPECT_EQ(engine::store().getInt("orangesKey"), 7 + c.oranges);
        EXPECT_EQ(engine::store().getInt("Coins"), 15);
        EXPECT_EQ(label("OrangesWon"), "+" + std::to_string(c.oranges));
        EXPECT_EQ(label("OrangesTotal"), std::to_string(7 + c.oranges));
        EXPECT_EQ(label("CoinsWon"), "+10");
        EXPECT_EQ(label("CoinsTotal2"), "15");
        EXPECT_FALSE(engine::store().dirty());
        // Comparing whole vectors fixes the order of the reports as well. For a score of 9 the
        // orange report is still sent, with an amount of 0.
        std::vector<std::pair<std::string, int>> want{{"orange", c.oranges}, {"any", 1}, {"ice", 10}, {"muscle", 1}};
        EXPECT_EQ(ach->plus, want);
        EXPECT_EQ(ach->saves, 1);
    }
}

// The balance has no floor at zero: 450 - 300 leaves 150, and taking 200 more leaves -50.
TEST_F(PlayScore, PayingIsFlushedAndMayGoNegative) {
    make(1, [] { engine::store().setInt("Coins", 450); });
    sm->DecreaseCoins(300);
    EXPECT_EQ(sm->coins, 150);
    EXPECT_EQ(engine::store().getInt("Coins"), 150);
    EXPECT_EQ(label("CoinsTotal"), "150");
    EXPECT_FALSE(engine::store().dirty()) << "a paid revive must be on disk";
    // Reopen the store from disk after the frame's write: the payment survived.
    engine::store().writeRequested();
    // A second store on the same directory reads what was written there, not what the live store
    // holds in memory.
    engine::KeyValueStore reopened(eng->dataDir());
    EXPECT_EQ(reopened.getInt("Coins"), 150);
    sm->DecreaseCoins(200);
    EXPECT_EQ(engine::store().getInt("Coins"), -50);
}

TEST_F(PlayScore, CountersSaturateInsteadOfOverflowing) {
    make(1, [] { engine::store().setInt("Coins", INT_MAX - 3); });
    sm->AddCoins(100);
    EXPECT_EQ(sm->coins, INT_MAX);
    // Subtracting INT_MIN means adding 2^31, which does not fit in an int and cannot be done by
    // negating the argument first. The balance has to stay at INT_MAX.
    sm->DecreaseCoins(INT_MIN);
    EXPECT_EQ(sm->coins, INT_MAX);
    setScore(INT_MAX - 1);
    merge(FruitType::Unspe);
    EXPECT_EQ(sm->Score(), INT_MAX);
    // Grants 10 more coins to a full balance, so the closing step has to saturate as well.
    sm->CalculateOranges();
    EXPECT_EQ(engine::store().getInt("Coins"), INT_MAX);
}

// The fake stays in the scene and only the manager's reference is cleared, so an empty list shows
// that no report takes another way to it.
TEST_F(PlayScore, NoRegistryStillScoresAndStores) {
    make(1);
    *play_test::fieldOf<engine::Ref<game::AchievementManager>>(sm, "achievementManager") = nullptr;
    merge(FruitType::Unspe);
    EXPECT_EQ(sm->Score(), 55);
    sm->CalculateOranges();
    EXPECT_EQ(engine::store().getInt("Coins"), 10);
    EXPECT_TRUE(ach->plus.empty());
}

TEST_F(PlayScore, SecondScoreManagerRemovesItself) {
    make();
    auto more = eng->build(R"({"name": "Score2", "components": [{"type": "ScoreManager"}]})");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_TRUE(more[0]->isMarkedForDestroy());
    EXPECT_EQ(ScoreManager::Instance.get(), sm);
    // The second manager is marked during the build, and the frame lets its removal run. The first
    // must still hear merges after that, and Doi is worth 1 point.
    eng->frames(1);
    merge(FruitType::Doi);
    EXPECT_EQ(sm->Score(), 1);
}
