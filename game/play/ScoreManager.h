/*
 * Declares the score keeper, which listens for merges, counts the running game and holds the
 * stored totals. Public methods change or settle those totals, while the private ones load, save,
 * draw or report a part of them. score and oranges live only with the instance; the best scores,
 * coins, total oranges and leaderFirst are also kept in the store.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/GameTypes.h"

namespace engine {
class Text;
}

namespace game {

class AchievementManager;

// Points of the game in progress, the stored best score, coins and oranges, and their labels.
class ScoreManager : public engine::Component {
    MD_COMPONENT(ScoreManager)
public:
    static engine::Ref<ScoreManager> Instance;
    static constexpr int kCoinsPerGame = 10;

    // Saved values are found under these strings, so changing one makes existing saves read as
    // zero.
    inline static const std::string bestScoreKey = "bestScoreKey";
    inline static const std::string newBestScoreKey = "newBestScoreKey";
    inline static const std::string orangesKey = "orangesKey";
    inline static const std::string CoinsKey = "Coins";
    inline static const std::string LeaderFirstKey = "LeaderFirst";

    // Writing this directly skips the labels and the save; AddCoins and DecreaseCoins take care of
    // both.
    int coins = 0;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void MergeProcessedCallback(FruitType fruitType, engine::Vec2 position);
    void CalculateBestScore();
    void CalculateOranges();
    void DecreaseCoins(int decreaseCoins);
    void AddCoins(int addCoins);
    void UpdateCoinsText();
    void UpdateCoinsTextSkinsMenu(int storecoins);

    int Score() const { return score; }
    int BestScore() const { return bestScore; }
    int TotalOranges() const { return totalOranges; }
    int Oranges() const { return oranges; }

private:
    void LoadData();
    void SaveData();
    void SaveOrangesData();
    void UpdateScoreText();
    void UpdateBestScoreText();
    void UpdateOrangesScoreText();
    void AddProgressTopAchievements();
    void AddProgressPointsAchievements();
    void AddProgressPointsFinishAchievements();
    void SaveAllAchievements();
    // Null when there is no manager; the warning is given inside, so callers only test the result.
    AchievementManager* Registry();
    void PlusProgress(const char* key, int amount);  // adds to the progress
    void AddProgress(const char* key, int amount);   // sets it, as the registry names it
    const char* ModeKey(int column) const;

    engine::Ref<AchievementManager> achievementManager;
    engine::Ref<engine::Text> gameScoreText;
    engine::Ref<engine::Text> gameScoreTextGameOver;
    engine::Ref<engine::Text> gameScoreTextGameOverFinish;
    engine::Ref<engine::Text> menuBestScoreText;
    engine::Ref<engine::Text> menuBestScoreTextFinish;
    engine::Ref<engine::Text> currentOrangesScoreText;
    std::vector<engine::Ref<engine::Text>> totalOrangesScoreText;
    engine::Ref<engine::Text> currentCoinsScoreText;
    std::vector<engine::Ref<engine::Text>> totaolCoinsScoreText;
    int score = 0;
    int bestScore = 0;
    // Raised together with bestScore but saved under its own key; the final "points" report uses
    // it.
    int newBestScore = 0;
    int oranges = 0;
    int totalOranges = 0;
    // Index of the active scene, read in onStart; 1 to 3 select a row in ModeKey.
    int sceneNumber = 0;
    // True while this threshold is still to be reported; the first merge that reaches it clears
    // the flag.
    bool points2500 = true;
    bool points5000 = true;
    bool points9000 = true;
    bool points10000 = true;
    int leaderFirst = 0;
};

}  // namespace game
