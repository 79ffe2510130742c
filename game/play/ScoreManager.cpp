/*
 * Counts the points of a game from merge events and turns them into best scores, oranges, coins
 * and achievement progress. Stored values are loaded in onCreate and drawn in onStart; each merge
 * then raises score, and CalculateBestScore and CalculateOranges later settle it into the stored
 * totals. The save helpers only fill the store, so the public methods that use them end with a
 * flush. Achievement reports go through Registry, which lets the rest work without an achievement
 * manager.
 */
#include "game/play/ScoreManager.h"
#include "game/KeepFirst.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/play/MergeManager.h"
#include "game/achievements/AchievementManager.h"

namespace game {

engine::Ref<ScoreManager> ScoreManager::Instance;

namespace {

void setLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->setText(text);
}

void setLabels(const std::vector<engine::Ref<engine::Text>>& labels, const std::string& text) {
    for (auto& l : labels) setLabel(l, text);
}

}  // namespace

void ScoreManager::describe(engine::ClassBuilder<ScoreManager>& c) {
    c.staticField("Instance", &ScoreManager::Instance)
        .field("achievementManager", &ScoreManager::achievementManager)
        .field("gameScoreText", &ScoreManager::gameScoreText)
        .field("gameScoreTextGameOver", &ScoreManager::gameScoreTextGameOver)
        .field("gameScoreTextGameOverFinish", &ScoreManager::gameScoreTextGameOverFinish)
        .field("menuBestScoreText", &ScoreManager::menuBestScoreText)
        .field("menuBestScoreTextFinish", &ScoreManager::menuBestScoreTextFinish)
        .field("currentOrangesScoreText", &ScoreManager::currentOrangesScoreText)
        .field("totalOrangesScoreText", &ScoreManager::totalOrangesScoreText)
        .field("currentCoinsScoreText", &ScoreManager::currentCoinsScoreText)
        .field("totaolCoinsScoreText", &ScoreManager::totaolCoinsScoreText)
        .field("score", &ScoreManager::score)
        .field("bestScore", &ScoreManager::bestScore)
        .field("newBestScore", &ScoreManager::newBestScore)
        .field("oranges", &ScoreManager::oranges)
        .field("totalOranges", &ScoreManager::totalOranges)
        .field("coins", &ScoreManager::coins)
        .field("sceneNumber", &ScoreManager::sceneNumber)
        .field("points2500", &ScoreManager::points2500)
        .field("points5000", &ScoreManager::points5000)
        .field("points9000", &ScoreManager::points9000)
        .field("points10000", &ScoreManager::points10000)
        .field("leaderFirst", &ScoreManager::leaderFirst);
    c.method("CalculateBestScore", &ScoreManager::CalculateBestScore)
        .method("CalculateOranges", &ScoreManager::CalculateOranges)
        .method("DecreaseCoins", &ScoreManager::DecreaseCoins)
        .method("AddCoins", &ScoreManager::AddCoins)
        .method("UpdateCoinsText", &ScoreManager::UpdateCoinsText)
        .method("UpdateCoinsTextSkinsMenu", &ScoreManager::UpdateCoinsTextSkinsMenu);
}

void ScoreManager::onCreate() {
    // Every instance loads and subscribes, whether or not it becomes Instance. onDestroy has to
    // remove the same pair of object and method, or a later merge could call a dead object.
    LoadData();
    MergeManager::onMergeProcessed.add(this, &ScoreManager::MergeProcessedCallback);
    keepFirst(Instance, *this);
}

void ScoreManager::onStart() {
    achievementManager = engine::findFirst<AchievementManager>();
    sceneNumber = engine::Scenes::activeIndex();
    UpdateScoreText();
    UpdateCoinsText();
    UpdateOrangesScoreText();
}

void ScoreManager::onDestroy() { MergeManager::onMergeProcessed.remove(this, &ScoreManager::MergeProcessedCallback); }

void ScoreManager::LoadData() {
    auto& s = engine::store();
    leaderFirst = s.getInt(LeaderFirstKey, 0);
    bestScore = s.getInt(bestScoreKey, 0);
    newBestScore = s.getInt(newBestScoreKey, 0);
    totalOranges = s.getInt(orangesKey, 0);
    coins = s.getInt(CoinsKey, 0);
}

void ScoreManager::SaveData() {
    auto& s = engine::store();
    s.setInt(bestScoreKey, bestScore);
    s.setInt(newBestScoreKey, newBestScore);
    s.setInt(LeaderFirstKey, leaderFirst);
}

// Nothing is flushed here. Both totals share this save, so a coin change writes the oranges as
// well.
void ScoreManager::SaveOrangesData() {
    auto& s = engine::store();
    s.setInt(orangesKey, totalOranges);
    s.setInt(CoinsKey, coins);
}

void ScoreManager::MergeProcessedCallback(FruitType fruitType, engine::Vec2) {
    // The score rises first, so the labels and the threshold checks below see the new value.
    score = saturatingAdd(score, pointsForTier(fruitType));
    if (fruitType == FruitType::Unspe) AddProgressTopAchievements();
    UpdateScoreText();
    struct Threshold {
        bool* flag;
        int value;
    };
    // The flag pointers let the loop clear the members themselves, so each threshold reports at
    // most once per instance. Going from 2400 to 5100 in one merge would trip 2500 and 5000 and
    // report the score 5100 for each.
    for (Threshold t : {Threshold{&points2500, 2500}, Threshold{&points5000, 5000}, Threshold{&points9000, 9000},
                        Threshold{&points10000, 10000}}) {
        if (*t.flag && score >= t.value) {
            AddProgressPointsAchievements();
            *t.flag = false;
        }
    }
}

// Both bests only rise: with a stored 900, a score of 700 leaves 900 and a score of 1200 replaces
// it. leaderFirst goes from 0 to 1 at the first best score above zero and is not reset here.
void ScoreManager::CalculateBestScore() {
    bestScore = std::max(bestScore, score);
    newBestScore = std::max(newBestScore, score);
    if (leaderFirst == 0 && bestScore >= 1) leaderFirst = 1;
    SaveData();
    UpdateBestScoreText();
    AddProgressPointsFinishAchievements();
    // The best score must reach the disk even when no achievement save flushes it.
    engine::store().flush();
}

void ScoreManager::CalculateOranges() {
    // Whole division drops the rest: 257 points give 25 oranges, 9 points give none. Each call
    // adds oranges and coins again, so call it once per finished game.
    oranges = score / 10;
    totalOranges = saturatingAdd(totalOranges, oranges);
    coins = saturatingAdd(coins, kCoinsPerGame);
    UpdateOrangesScoreText();
    UpdateCoinsText();
    SaveOrangesData();
    PlusProgress("orange", oranges);
    PlusProgress("any", 1);
    // AddCoins reports its coins under the same key. This amount is a separate literal that equals
    // kCoinsPerGame, so the two have to change together.
    PlusProgress("ice", 10);
    if (const char* k = ModeKey(2)) PlusProgress(k, 1);
    SaveAllAchievements();
    engine::store().flush();
}

void ScoreManager::DecreaseCoins(int decreaseCoins) {
    // The wider type keeps the sign change from overflowing at the lowest int. The price is not
    // compared with the balance here; that is left to the caller.
    coins = saturatingAdd(coins, -static_cast<int64_t>(decreaseCoins));
    UpdateCoinsText();
    SaveOrangesData();
    // A paid revive or skin must stay paid if the program is killed.
    engine::store().flush();
}

void ScoreManager::AddCoins(int addCoins) {
    coins = saturatingAdd(coins, addCoins);
    UpdateCoinsText();
    // Coins gained count towards "ice"; coins spent through DecreaseCoins do not lower it.
    PlusProgress("ice", addCoins);
    SaveAllAchievements();
    SaveOrangesData();
    engine::store().flush();
}

void ScoreManager::UpdateScoreText() {
    std::string s = std::to_string(score);
    setLabel(gameScoreText, s);
    setLabel(gameScoreTextGameOver, s);
    setLabel(gameScoreTextGameOverFinish, s);
    setLabels(totaolCoinsScoreText, std::to_string(coins));
}

void ScoreManager::UpdateCoinsText() {
    setLabel(currentCoinsScoreText, "+" + std::to_string(kCoinsPerGame));
    setLabels(totaolCoinsScoreText, std::to_string(coins));
}

// Shows the caller's number and leaves coins alone; the next coin or score refresh draws the
// member again.
void ScoreManager::UpdateCoinsTextSkinsMenu(int storecoins) { setLabels(totaolCoinsScoreText, std::to_string(storecoins)); }

void ScoreManager::UpdateOrangesScoreText() {
    setLabel(currentOrangesScoreText, "+" + std::to_string(oranges));
    setLabels(totalOrangesScoreText, std::to_string(totalOranges));
}

void ScoreManager::UpdateBestScoreText() {
    std::string s = std::to_string(bestScore);
    setLabel(menuBestScoreText, s);
    setLabel(menuBestScoreTextFinish, s);
}

// Names the achievement for the active scene: the row is the scene, the column is 0 for a top
// merge, 1 for points and 2 for a finished game. Scene 2 with column 1 reads keys[1][1],
// "musclepoints". Any other scene or column gives null, and the callers then skip that report.
const char* ScoreManager::ModeKey(int column) const {
    static const char* keys[3][3] = {{"croco-tobbo", "crocopoints", "croco"},
                                     {"muscle-tobbo", "musclepoints", "muscle"},
                                     {"dino-tobbo", "dinopoints", "dino"}};
    if (sceneNumber < 1 || sceneNumber > 3 || column < 0 || column > 2) return nullptr;
    return keys[sceneNumber - 1][column];
}

void ScoreManager::AddProgressTopAchievements() {
    if (const char* k = ModeKey(0)) PlusProgress(k, 1);
}

void ScoreManager::AddProgressPointsAchievements() {
    AddProgress("points", score);
    if (const char* k = ModeKey(1)) AddProgress(k, score);
}

void ScoreManager::AddProgressPointsFinishAchievements() {
    // The general key gets the best score, the scene's key gets the score of this game alone.
    AddProgress("points", newBestScore);
    if (const char* k = ModeKey(1)) AddProgress(k, score);
    SaveAllAchievements();
}

void ScoreManager::SaveAllAchievements() {
    if (AchievementManager* a = achievementManager.get()) a->SaveAllAchievements();
}

AchievementManager* ScoreManager::Registry() {
    // Without a registry the reports are skipped; score, labels and stored keys still update.
    AchievementManager* a = achievementManager.get();
    if (!a)
        engine::Log::warningOnce("ScoreManager.AchievementManager",
                                 "No AchievementManager: achievement progress is not reported.");
    return a;
}

void ScoreManager::PlusProgress(const char* key, int amount) {
    if (AchievementManager* a = Registry()) a->PlusProgress(key, amount);
}

void ScoreManager::AddProgress(const char* key, int amount) {
    if (AchievementManager* a = Registry()) a->AddProgress(key, amount);
}

}  // namespace game
