// The leaderboard holder, the analytics start-up and the shipped privacy page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/LeaderboardModule.h"
#include "engine/ui/Text.h"
#include "game/play/ScoreManager.h"
#include "game/rewards/ATTController.h"
#include "game/rewards/AnalyticsStarter.h"
#include "game/rewards/LeaderBoard.h"
#include "game/screens/UIManager.h"
#include "game/screens/UrlOpener.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_TestSupport.h"

using game::LeaderBoard;
using testing_support::TestEngine;

namespace {

// An engine with the build list of `assets` read and `scene` loaded.
void loadFirst(TestEngine& eng, const std::string& scene) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    // Loads by direct call and reports failure through err, whereas load() below goes through the
    // static call that takes only a name.
    ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
    eng.frames(1);
}

// The change of scene is not expected at once: two frames are run before the active name is
// checked.
void load(TestEngine& eng, const std::string& scene) {
    engine::Scenes::load(scene);
    eng.frames(2);
    ASSERT_EQ(engine::Scenes::activeName(), scene);
}

int countNamed(const std::string& name) {
    int n = 0;
    // Objects marked for destruction can still be in the world's list, so they are skipped and the
    // count is of those that will remain.
    for (auto& o : engine::world().objects())
        if (o->name() == name && !o->isMarkedForDestroy()) ++n;
    return n;
}

}  // namespace

// The first Holder outlives a scene load, so each reload brings a second one that has to remove
// itself. Its ATTController and its child must go too, or they would pile up with every load.
// Plain is an ordinary object, and its count of 1 shows that the old one left and the new one
// came.
TEST(RewardsLeaderBoard, ASecondHolderInAReloadedSceneGoesWithItsWholeObject) {
    auto assets = testing_support::makeTempDir("holder");
    testing_support::writeFile(assets / "scenes" / "build.json", R"({"scenes": ["Menu"]})");
    testing_support::writeFile(assets / "scenes" / "Menu.json", R"({"objects": [
        {"name": "Holder", "components": [{"type": "LeaderBoard"}, {"type": "ATTController"}],
         "children": [{"name": "HolderChild"}]},
        {"name": "Plain"}]})");
    testing_support::TestEngineOptions o;
    o.assets = assets;
    TestEngine eng(o);
    loadFirst(eng, "Menu");
    // Taken before the reloads, so the loop can tell that the surviving holder is this very object
    // and not an equal one from the new scene.
    engine::Ref<LeaderBoard> first(LeaderBoard::Instance.get());
    ASSERT_TRUE(first);
    for (int i = 0; i < 2; ++i) {
        load(eng, "Menu");
        EXPECT_EQ(LeaderBoard::Instance.get(), first.get()) << "the first holder stays";
        EXPECT_EQ(engine::findAll<LeaderBoard>().size(), 1u);
        EXPECT_EQ(engine::findAll<game::ATTController>().size(), 1u) << "the newcomer's siblings went with it";
        EXPECT_EQ(countNamed("Holder"), 1);
        EXPECT_EQ(countNamed("HolderChild"), 1);
        EXPECT_EQ(countNamed("Plain"), 1) << "the scene itself loaded";
    }
    first->ShowLeaderBoard();
    EXPECT_TRUE(eng->module<engine::LeaderboardModule>()->local().showing());
}

// Follows the start count through five loads. From 1 after the title scene it goes to 2, 3, 3, 4
// and 5: loading ZandelScene again counts again, and the scene without a starter adds nothing.
TEST(RewardsAnalytics, EachLoadOfASceneWithAStarterStartsItOnce) {
    TestEngine eng;
    loadFirst(eng, "TitleScene");
    EXPECT_EQ(engine::Analytics::starts(), 1);
    int expected = 1;
    struct Step {
        const char* scene;
        bool starter;
    };
    for (Step s : {Step{"ZandelScene", true}, Step{"ZandelScene", true}, Step{"AchievementTestScene", false},
                   Step{"DinoScene", true}, Step{"TitleScene", true}}) {
        SCOPED_TRACE(s.scene);
        load(eng, s.scene);
        // The bool adds 1 or 0.
        expected += s.starter;
        EXPECT_EQ(engine::Analytics::starts(), expected);
    }
    EXPECT_EQ(engine::findAll<LeaderBoard>().size(), 1u) << "every scene's holder but the first went";
}

// The build itself starts analytics once and each of the four answers starts it again, which makes
// 5. Denied and restricted count just like authorized.
TEST(RewardsAnalytics, EachConsentAnswerStartsIt) {
    TestEngine eng;
    auto roots = eng.build(R"({"name": "Analytics", "components": [{"type": "AnalyticsStarter"}]})");
    EXPECT_EQ(engine::Analytics::starts(), 1);
    // The answers are given through the listener interface, which works as long as
    // AnalyticsStarter publicly derives from it.
    engine::TrackingConsentListener* l = roots[0]->getComponent<game::AnalyticsStarter>();
    l->OnTrackingNotDetermined();
    l->OnTrackingRestricted();
    l->OnTrackingDenied();
    l->OnTrackingAuthorized();
    EXPECT_EQ(engine::Analytics::starts(), 5);
}

// Plays the same game over twice, with and without a holder, and compares all that it leaves
// behind. The first run is checked against fixed values, so two equally wrong runs cannot pass.
TEST(RewardsLeaderBoard, TheBestScoreStepIsTheSameWithAndWithoutAHolder) {
    struct Outcome {
        int best, newBest, leaderFirst;
        std::string label;
        bool shown;
        int created;
    };
    // Each call has its own engine, which ends when the lambda returns. As the lambda returns a
    // value, googletest's ASSERT macros cannot stand directly in it; loadFirst() can use them
    // because it returns void.
    auto gameOver = [](bool holder) {
        TestEngine eng;
        loadFirst(eng, "ZandelScene");
        if (!holder) {
            engine::destroy(&LeaderBoard::Instance->object());
            // The frame carries out the destruction, after which Instance has to read as empty.
            eng.frames(1);
        }
        EXPECT_EQ(static_cast<bool>(LeaderBoard::Instance), holder);
        auto* sm = game::ScoreManager::Instance.get();
        *play_test::fieldOf<int>(sm, "score") = 777;
        sm->CalculateBestScore();
        auto& board = eng->module<engine::LeaderboardModule>()->local();
        auto* label = play_test::fieldOf<engine::Ref<engine::Text>>(sm, "menuBestScoreText");
        // Copies the numbers and the text out while the engine is alive, since the store, the
        // label and the board do not outlast this call.
        return Outcome{eng->store().getInt("bestScoreKey", -1), eng->store().getInt("newBestScoreKey", -1),
                       eng->store().getInt("LeaderFirst", -1), (*label)->text, board.showing(), board.created()};
    };
    Outcome with = gameOver(true), without = gameOver(false);
    EXPECT_EQ(with.best, 777);
    EXPECT_EQ(with.newBest, 777);
    EXPECT_EQ(with.leaderFirst, 1);
    EXPECT_EQ(with.label, "777");
    EXPECT_FALSE(with.shown);
    EXPECT_EQ(with.created, 0) << "no score goes to the leaderboard";
    EXPECT_EQ(without.best, with.best);
    EXPECT_EQ(without.newBest, with.newBest);
    EXPECT_EQ(without.leaderFirst, with.leaderFirst);
    EXPECT_EQ(without.label, with.label);
    EXPECT_EQ(without.shown, with.shown);
    EXPECT_EQ(without.created, with.created);
}

TEST(RewardsPrivacy, TheButtonHandsTheShippedPageToTheOpenerAsAFileAddress) {
    TestEngine eng;
    loadFirst(eng, "ZandelScene");
    auto* ui = engine::findFirst<game::UIManager>();
    ASSERT_NE(ui, nullptr);
    std::filesystem::path page = ui->PrivacyPolicyFile();
    ASSERT_FALSE(page.empty());
    // Compares the files themselves, so two different spellings of the same path still match.
    EXPECT_TRUE(std::filesystem::equivalent(page, testing_support::repoAssets() / "web" / "privacy.html"));
    std::ifstream html(page);
    std::string text((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
    for (const char* says : {"store.json", "analytics.log", "Nothing leaves this machine"})
        EXPECT_NE(text.find(says), std::string::npos) << says;

    // The address the opener receives: one argument, the page's file address.
    auto fake = testing_support::makeRecordingProgram(testing_support::makeTempDir("privacy-opener"));
    // The recording program takes the place of the system's opener, so no browser starts and the
    // arguments can be inspected.
    ASSERT_TRUE(game::openLocalFile(page, fake.program.string()));
    // The opener runs as a separate process, so its record has to be waited for. Both values are
    // text, hence the comparison with "1".
    auto [count, arg] = fake.wait();
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, game::fileUrl(page));
    // rfind with position 0 is a test for a prefix. The third slash is the start of the absolute
    // path, after an empty host part.
    EXPECT_EQ(arg.rfind("file:///", 0), 0u);

    // Headless, the button names the same address instead of opening it.
    engine::Log::clear();
    ui->PrivacyPolicyButton();
    EXPECT_TRUE(engine::Log::contains(game::fileUrl(page), engine::LogLevel::Info));
}

TEST(RewardsPrivacy, FileAddressesAreEncodedAndPagesStayInTheAssets) {
    // Slashes stay as separators while the other special characters are escaped. A bare # or ?
    // would end the path and begin a fragment or a query, and a bare % would read as the start of
    // an escape.
    EXPECT_EQ(game::fileUrl("/a b/p#1?x=%.html"), "file:///a%20b/p%231%3Fx%3D%25.html");
    // The accented letter is two bytes in UTF-8, C3 A9, and each byte gets its own escape. In the
    // literal, a hex escape runs on through any hex digits after it, so the character following
    // \xA9 must not be one.
    EXPECT_EQ(game::fileUrl("/d/\xC3\xA9t\xC3\xA9.html"), "file:///d/%C3%A9t%C3%A9.html");
    // The program given would succeed if it ran, so false here has to come from the check of the
    // page.
    EXPECT_FALSE(game::openLocalFile("/nonexistent/privacy.html", "/bin/true"));
    EXPECT_FALSE(game::openLocalFile("web/privacy.html", "/bin/true")) << "a relative path is not a file address";

    TestEngine eng;
    auto roots = eng.build(R"({"name": "Ui", "components": [{"type": "UIManager"}]})");
    auto* ui = roots[0]->getComponent<game::UIManager>();
    // In turn: a path that climbs out of the assets, an absolute path, a missing file, a directory
    // and an empty value. Each must give an empty path and an error that names the field.
    for (const char* bad : {"../CMakeLists.txt", "/etc/passwd", "web/missing.html", "web", ""}) {
        SCOPED_TRACE(bad);
        ui->privacyPolicyUrl = bad;
        // Cleared for each value, so that an error logged for the previous one cannot satisfy the
        // checks.
        engine::Log::clear();
        EXPECT_TRUE(ui->PrivacyPolicyFile().empty());
        ui->PrivacyPolicyButton();
        EXPECT_TRUE(engine::Log::contains("privacyPolicyUrl", engine::LogLevel::Error));
        EXPECT_FALSE(engine::Log::contains("Privacy policy:", engine::LogLevel::Info)) << "nothing opened";
    }
    // A web address is not looked up among the assets. The button names it in the log unchanged.
    ui->privacyPolicyUrl = "https://example.com/privacy";
    engine::Log::clear();
    ui->PrivacyPolicyButton();
    EXPECT_TRUE(engine::Log::contains("https://example.com/privacy", engine::LogLevel::Info));
}

namespace {

// A path absent from the dump counts as not shown, the same as an inactive object.
bool shown(const engine::Json& dump, const std::string& path) {
    for (const engine::Json& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

}  // namespace

TEST(RewardsLeaderBoard, TheRanksButtonOpensTheScreenFromTheMenuAndItClosesAgain) {
    std::ifstream in(testing_support::testDir() / "scenarios" / "rewards_leaderboard.txt");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The script presses the buttons and takes the dumps, so the indices below follow its order:
    // the screen opened, a press made under it, the screen closed, and a press on the menu
    // afterwards.
    auto r = testing_support::runRunner("--scene ZandelScene --size 540x960", script);
    // On failure prints at most the last 3000 characters of the error output: with 5000, substr
    // starts at 2000.
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    // Has to stop the test when the count differs, because the checks below index dumps 0 to 3.
    ASSERT_EQ(r.dumps.size(), 4u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["LeaderboardScreen.bestScore"], 2024) << "this device's stored best";
    EXPECT_TRUE(shown(r.dumps[0], "LeaderboardScreen"));
    EXPECT_TRUE(shown(r.dumps[1], "LeaderboardScreen"));
    EXPECT_FALSE(shown(r.dumps[1], "Canvas/ModesPanel")) << "the press under the screen reached nothing";
    EXPECT_FALSE(shown(r.dumps[2], "LeaderboardScreen")) << "closed by its button";
    EXPECT_EQ(r.dumps[2]["GameManager.gameState"], "Menu") << "the closing press did not press Play";
    EXPECT_TRUE(shown(r.dumps[2], "Canvas/MenuPanel"));
    EXPECT_FALSE(shown(r.dumps[3], "LeaderboardScreen"));
    EXPECT_EQ(r.dumps[3]["GameManager.gameState"], "Game") << "the menu answers again";
}
