// The screens played through the real program, by clicking buttons from scenario scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/TestEngine.h"

using testing_support::RunResult;
using engine::Json;

namespace {

// Feeds a script's text to the runner and returns what it printed and dumped. On a failed exit the
// message keeps the last 3000 characters of the error output: 5000 characters are cut from
// position 2000. The checks do not stop the helper, so callers assert the number of dumps before
// indexing them.
RunResult runScenario(const std::string& args, const char* file) {
    std::ifstream in(testing_support::testDir() / "scenarios" / file);
    EXPECT_TRUE(in) << file;
    std::stringstream ss;
    ss << in.rdbuf();
    RunResult r = testing_support::runRunner(args, ss.str());
    EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    return r;
}

// The direct children of the play canvas that are shown, those named "...Panel" only.
std::string panels(const Json& dump) {
    std::string out;
    // A dump without objects gives a text of its own, so it cannot pass for a canvas with no panel
    // shown.
    if (!dump.contains("objects")) return "no objects";
    for (const Json& o : dump["objects"]) {
        std::string p = o.value("path", "");
        // "Canvas/" is 7 characters long, so a slash found from position 7 on marks a deeper
        // object. "Canvas/MenuPanel" is kept and "Canvas/SettingsPanel/Prompt" is skipped.
        if (p.rfind("Canvas/", 0) != 0 || p.find('/', 7) != std::string::npos) continue;
        // The size test comes first because size() - 5 would wrap round on a shorter path.
        if (p.size() < 5 || p.compare(p.size() - 5, 5, "Panel") != 0 || !o.value("active", false)) continue;
        // Names are joined with commas, so comparing the result with a single name also proves
        // that no other panel is shown.
        out += (out.empty() ? "" : ",") + p.substr(7);
    }
    return out;
}

// A path that is not in the dump counts as inactive, the same as one that is there but hidden.
bool isActive(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

}  // namespace

TEST(ScreensScenario, TitlePlayGameOverDeclineFinishNextKeepsBest) {
    RunResult r = runScenario("--scene TitleScene --seed 7 --size 540x960", "screens_playthrough.txt");
    ASSERT_EQ(r.dumps.size(), 8u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["scene"]["name"], "TitleScene") << "Play is not taken before 1.2 s";
    EXPECT_EQ(r.dumps[1]["scene"]["name"], "ZandelScene");
    EXPECT_EQ(r.dumps[2]["GameManager.gameState"], "Menu");
    EXPECT_EQ(panels(r.dumps[2]), "MenuPanel");
    EXPECT_EQ(r.dumps[3]["GameManager.gameState"], "Game");
    EXPECT_EQ(panels(r.dumps[3]), "GamePanel");
    // The drops end the game; the panel follows a second later.
    EXPECT_EQ(r.dumps[5]["GameManager.gameState"], "Gameover");
    EXPECT_EQ(panels(r.dumps[5]), "GameOverPanel");
    // The score depends on the play, so it is read here and later dumps are compared with it
    // rather than with a fixed number.
    int score = r.dumps[5]["ScoreManager.score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(r.dumps[5]["store"]["bestScoreKey"], score) << "stored at the game over";
    // Declined: the finish panel and the game's rewards.
    EXPECT_EQ(panels(r.dumps[6]), "FinishPanel");
    EXPECT_EQ(r.dumps[6]["store"]["Coins"], 10);
    // Integer division drops the rest: a score of 37 would give 3 oranges.
    EXPECT_EQ(r.dumps[6]["store"]["orangesKey"], score / 10);
    // Next: a fresh game in the same mode, the best score kept.
    const Json& fresh = r.dumps[7];
    EXPECT_EQ(fresh["scene"]["name"], "ZandelScene");
    EXPECT_EQ(fresh["GameManager.gameState"], "Menu");
    EXPECT_EQ(fresh["ScoreManager.score"], 0);
    EXPECT_EQ(fresh["ScoreManager.bestScore"], score);
    EXPECT_EQ(fresh["store"]["bestScoreKey"], score);
    EXPECT_EQ(panels(fresh), "MenuPanel");
}

TEST(ScreensScenario, SettingsOpenStoreLateChangesAndClose) {
    RunResult r = runScenario("--scene DinoScene --size 540x960", "screens_settings.txt");
    ASSERT_EQ(r.dumps.size(), 4u) << r.out.substr(0, 2000);
    EXPECT_EQ(panels(r.dumps[0]), "SettingsPanel");
    EXPECT_FALSE(r.dumps[1]["store"].contains("lastPushMagnitude"));
    // The slider's 0 to 1 maps onto 2 to 12, so 0.3 gives 5. The effect already has the new
    // strength while the store still has no key for it.
    EXPECT_NEAR(r.dumps[1]["MergePushEffect.pushMagnitude"].get<double>(), 2 + 0.3 * 10, 1e-4);
    EXPECT_NEAR(r.dumps[2]["store"]["lastPushMagnitude"].get<double>(), 0.8, 1e-5);
    EXPECT_EQ(r.dumps[2]["store"]["sfxActiveKey"], 1);
    EXPECT_NEAR(r.dumps[2]["MergePushEffect.pushMagnitude"].get<double>(), 2 + 0.8 * 10, 1e-4);
    EXPECT_EQ(panels(r.dumps[3]), "MenuPanel");
}

TEST(ScreensScenario, ModeSwitchRemembersOnlyTheFirstThree) {
    RunResult r = runScenario("--scene MuscleScene --size 540x960", "screens_modes.txt");
    ASSERT_EQ(r.dumps.size(), 3u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["store"]["modesKey"], 1) << "the music player stores the first mode when it starts";
    EXPECT_EQ(r.dumps[1]["scene"]["name"], "DinoScene");
    EXPECT_EQ(r.dumps[1]["store"]["modesKey"], 3);
    EXPECT_EQ(r.dumps[2]["scene"]["name"], "TobboScene");
    // The 3 is left from the switch to DinoScene, since going to TobboScene stores nothing.
    EXPECT_EQ(r.dumps[2]["store"]["modesKey"], 3);
}

TEST(ScreensScenario, ResetWipesEverythingAndTheMusicComesBack) {
    RunResult r = runScenario("--scene GigaScene --size 540x960", "screens_reset.txt");
    ASSERT_EQ(r.dumps.size(), 3u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["store"]["Coins"], 450);
    EXPECT_EQ(r.dumps[0]["Music:SoundSource.mute"], true);
    EXPECT_TRUE(isActive(r.dumps[1], "Canvas/SettingsPanel/Prompt"));
    EXPECT_EQ(r.dumps[2]["scene"]["index"], 0);
    // The coins seen in the first dump must be gone as keys, not merely set to zero.
    EXPECT_TRUE(r.dumps[2]["store"].empty());
    EXPECT_EQ(r.dumps[2]["Music:SoundSource.mute"], false);
}
