// The achievements panel played through the real program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/TestEngine.h"

using engine::Json;
using testing_support::RunResult;

namespace {

struct Row {
    std::string name, progress;
    bool completed = false;
};

// The trailing slash keeps the Content object itself out of the match.
const std::string kContent = "Canvas/Achievements/AchievementsPanel/Window/List/Content/";

// The panel's rows in list order, read from an objects dump (each row's subtree comes whole, in order).
std::vector<Row> rows(const Json& dump) {
    std::vector<Row> out;
    for (const Json& o : dump["objects"]) {
        std::string path = o.value("path", "");
        if (path.rfind(kContent, 0) != 0) continue;
        std::string rest = path.substr(kContent.size());
        // A path with no further slash is a row and opens a new entry; deeper paths fill in the
        // entry opened last, which is why the dump order matters.
        if (rest.find('/') == std::string::npos) out.push_back({});
        if (out.empty()) continue;
        // For "Row/Progress" the leaf is "Progress". For the row itself find gives npos, and npos
        // + 1 wraps to 0, so the leaf is the row's own name.
        std::string leaf = rest.substr(rest.find('/') + 1);
        if (leaf == "AchievementName") out.back().name = o["components"]["Text"]["text"];
        if (leaf == "Progress") out.back().progress = o["components"]["Text"]["text"];
        if (leaf == "CompletedImage") out.back().completed = o.value("active", false);
    }
    return out;
}

// False for a path that is not in the dump as well as for an inactive object.
bool active(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

// A file that cannot be opened gives an empty script.
std::string script(const char* file) {
    std::ifstream in(testing_support::testDir() / "scenarios" / file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(AchievementsScenario, AGameCompletesAnAchievementAndThePanelShowsIt) {
    RunResult r = testing_support::runRunner("--scene ZandelScene --seed 3 --size 540x960",
                                             script("achievements_panel.txt"));
    // On failure the last 3000 characters of the error output are shown.
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    // The dumps are indexed up to 3 below, so a short run has to stop here.
    ASSERT_EQ(r.dumps.size(), 4u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["Canvas/Achievements/AchievementsPanel/Window/SummaryBand/Count:Text.text"], "0/0")
        << "the summary keeps its scene text until the panel opens";

    const Json& open = r.dumps[1];
    EXPECT_EQ(open["scene"]["name"], "ZandelScene");
    EXPECT_TRUE(active(open, "Canvas/Achievements/AchievementsPanel"));
    auto list = rows(open);
    ASSERT_EQ(list.size(), 27u) << "one row per shipped achievement";
    // The completed rows are counted here and not fixed, so the summary is checked against the
    // rows shown, whatever else this game happened to complete.
    int completed = 0;
    for (auto& row : list) {
        completed += row.completed;
        if (row.name == "First Game") {
            EXPECT_TRUE(row.completed);
            EXPECT_EQ(row.progress, "1/1");
        }
        if (row.name == "Regular") {
            EXPECT_FALSE(row.completed);
            EXPECT_EQ(row.progress, "1/25");
        }
    }
    EXPECT_GE(completed, 1);
    std::string summary;
    for (const Json& o : open["objects"])
        if (o.value("path", "") == "Canvas/Achievements/AchievementsPanel/Window/SummaryBand/Count")
            summary = o["components"]["Text"]["text"];
    EXPECT_EQ(summary, std::to_string(completed) + "/27");

    EXPECT_GT(r.dumps[2]["Canvas/Achievements/AchievementsPanel/Window/List:ScrollList.scrollPosition"].get<double>(),
              0.02)
        << "the drag scrolled the rows";
    EXPECT_FALSE(active(r.dumps[3], "Canvas/Achievements/AchievementsPanel")) << "closed by its own button";
    EXPECT_TRUE(active(r.dumps[3], "Canvas/MenuPanel"));
}

TEST(AchievementsScenario, TestSceneButtonsShowAtOnceAndNextSceneStaysPut) {
    RunResult r = testing_support::runRunner("--scene AchievementTestScene --size 540x960", R"(
frames 2
click Canvas/PlayAnyButton
frames 2
click Canvas/UseMixButton
frames 2
dump scene objects
call AchievementUIManager.NextScene
frames 2
dump scene log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first dump holds the objects after both clicks, the second the log after NextScene.
    ASSERT_EQ(r.dumps.size(), 2u) << r.out.substr(0, 2000);
    EXPECT_EQ(r.dumps[0]["scene"]["index"], 8);
    auto list = rows(r.dumps[0]);
    ASSERT_EQ(list.size(), 27u);
    for (auto& row : list) {
        if (row.name == "First Game") {
            EXPECT_TRUE(row.completed);
        }
        if (row.name == "Shake It Up") {
            // The mix button was clicked once, which counts 1 towards a goal of 10.
            EXPECT_EQ(row.progress, "1/10");
        }
    }
    // NextScene asks for a scene that is not in the build list, so the request is logged and the
    // current scene stays loaded.
    EXPECT_EQ(r.dumps[1]["scene"]["name"], "AchievementTestScene");
    EXPECT_NE(r.dumps[1]["log"].dump().find("'NewScene' is not in the build list"), std::string::npos);
}
