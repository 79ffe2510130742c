/*
 * Plays scripted games through runRunner and checks what comes back: JSON dumps for the revive and
 * mix flow, image sizes for two screenshots. Both tests work on a temp copy of the repo's assets
 * whose scene JSON they edit before the run and remove at the end. Script and checks are tied by
 * position: the first `dump` line fills d[0], the second d[1], so adding or moving a dump shifts
 * the indices the checks use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Reflection.h"
#include "tests/engine/TestEngine.h"

using namespace testing_support;

namespace {

// The game's assets plus one small play scene: the kept-alive services and a GameManager.
std::filesystem::path adsAssets() {
    auto dir = makeTempDir("ads-assets");
    std::filesystem::copy(repoAssets(), dir, std::filesystem::copy_options::recursive);
    engine::Json build;
    std::string err;
    {
        // The inner block closes the reader before the same file is written again below.
        std::ifstream in(dir / "scenes" / "build.json");
        build = engine::Json::parse(in);
    }
    // Appended at the end, so the scenes already listed keep their indices.
    build["scenes"].push_back("AdsScene");
    writeFile(dir / "scenes" / "build.json", build.dump());
    writeFile(dir / "scenes" / "AdsScene.json", R"({"settings": {"ads": {"videoSeconds": 30}}, "objects": [
        {"template": "services/Services"},
        {"name": "Game", "components": [{"type": "GameManager"}]}]})");
    return dir;
}

// Returns -1 for a name that is not in the list and for an entry without currentProgress, so a
// missing achievement cannot pass for one with 0 progress.
int progress(const engine::Json& achievements, const std::string& name) {
    for (auto& a : achievements)
        if (a.value("achievementName", "") == name) return a.value("currentProgress", -1);
    return -1;
}

}  // namespace

TEST(RewardsScenario, ReviveByVideoThenByCoinsAndAMixFromTheNextVideo) {
    auto assets = adsAssets();
    // The six dumps in order: d[0] first video up, d[1] after its reward and close, d[2] after the
    // coin revive, d[3] after a mix request with no video, d[4] second video up, d[5] after its
    // reward and close.
    RunResult r = runRunner("--assets " + assets.string() + " --scene AdsScene", R"(
frames 3
call GameManager.SetGameState
# first game over: revive by video
call GameManager.SetGameoverState
call GameManager.SetReviveState
frames 30
dump time adsManager.videoShowing GameManager.gameState
ads reward
ads close
frames 2
dump time GameManager.gameState GameManager.reviveOn adsManager.rewardOn
# play on, then the second game over: coin revive
seconds 2
call GameManager.SetGameoverState
call GameManager.SetReviveStateOn
dump time GameManager.gameState
# a mix with no stored mix while no video is there stays pending; the next video grants it
set store.mixesKey 0
ads unavailable
frames 1
call GameManager.SetMix
frames 2
dump time GameManager.mixOn log
ads available
frames 1
call GameManager.SetMix
frames 10
dump time
ads reward
ads close
frames 2
dump time GameManager.mixOn GameManager.gameState AchievementManager.achievements
)");
    // Checked before the status, so a build without the ad service fails with this message and not
    // with a bare exit code.
    ASSERT_EQ(r.err.find("not available yet in this build"), std::string::npos) << "the ad service is missing";
    ASSERT_EQ(r.status, 0) << r.err;
    // Fatal on purpose: the checks below index up to d[5].
    ASSERT_EQ(r.dumps.size(), 6u) << r.out;
    const auto& d = r.dumps;
    EXPECT_EQ(d[0]["time"]["scale"], 0.0);
    EXPECT_EQ(d[0]["adsManager.videoShowing"], true);
    // Asking for the revive changes no state yet; Revive comes only once the rewarded video has
    // closed, in d[1].
    EXPECT_EQ(d[0]["GameManager.gameState"], "Gameover");

    EXPECT_EQ(d[1]["GameManager.gameState"], "Revive");
    EXPECT_EQ(d[1]["GameManager.reviveOn"], false);
    EXPECT_EQ(d[1]["adsManager.rewardOn"], false);
    EXPECT_EQ(d[1]["time"]["scale"], 1.0);

    // No video is shown between d[1] and d[2], so this Revive comes from SetReviveStateOn alone.
    EXPECT_EQ(d[2]["GameManager.gameState"], "Revive");
    EXPECT_EQ(d[2]["time"]["scale"], 1.0);

    EXPECT_EQ(d[3]["GameManager.mixOn"], true);
    EXPECT_EQ(d[3]["time"]["scale"], 1.0) << "no video: time goes on";
    EXPECT_NE(d[3]["log"].dump().find("rewarded not ready!!"), std::string::npos);

    EXPECT_EQ(d[4]["time"]["scale"], 0.0) << "the second press found a video";

    // SetMix ran twice, but the pending mix is a flag and not a count, so one video settles both
    // requests.
    EXPECT_EQ(d[5]["GameManager.mixOn"], false);
    EXPECT_EQ(d[5]["GameManager.gameState"], "Revive");
    EXPECT_EQ(d[5]["time"]["scale"], 1.0);
    const auto& list = d[5]["AchievementManager.achievements"];
    EXPECT_EQ(progress(list, "Second Chance"), 1) << "first revive completed it";
    EXPECT_EQ(progress(list, "Never Give Up"), 2) << "one by video, one for coins";
    EXPECT_EQ(progress(list, "Shake It Up"), 1) << "the mix was granted once";
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}

using testing_support::pngSize;

// A toast over the play field, then the video overlay, as the window would draw them.
TEST(RewardsScenario, ScreenshotsOfAToastAndOfTheVideo) {

    auto assets = makeTempDir("shot-assets");
    std::filesystem::copy(repoAssets(), assets, std::filesystem::copy_options::recursive);
    engine::Json scene;
    {
        std::ifstream in(assets / "scenes" / "ZandelScene.json");
        // With exceptions off, bad JSON gives a discarded value. The is_object test below then
        // fails first, and scene["objects"] is not evaluated on it.
        scene = engine::Json::parse(in, nullptr, false);
    }
    ASSERT_TRUE(scene.is_object() && scene["objects"].is_array());
    scene["objects"].insert(scene["objects"].begin(), engine::Json{{"template", "services/Services"}});
    writeFile(assets / "scenes" / "ZandelScene.json", scene.dump());
    auto out = makeTempDir("shots");
    // The script is cut into pieces to splice in the output paths. Each piece after a path begins
    // with a line break, which ends the screenshot command.
    RunResult r = runRunner("--assets " + assets.string() + " --scene ZandelScene --size 540x960", R"(
frames 30
call GameManager.SetGameState
frames 30
call AchievementManager.PlusProgress "revive" 1
frames 15
screenshot )" + (out / "toast.png").string() + R"(
frames 120
call GameManager.SetReviveState
frames 60
screenshot )" + (out / "video.png").string() + "\n");
    ASSERT_EQ(r.err.find("not available yet in this build"), std::string::npos) << "the renderer is missing";
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the size from --size is compared, not the pixels, so drawing changes do not fail this.
    EXPECT_EQ(pngSize(out / "toast.png"), std::make_pair(540, 960));
    EXPECT_EQ(pngSize(out / "video.png"), std::make_pair(540, 960));
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
    std::filesystem::remove_all(out, ec);
}
