// The world-building scene played through the real program: into it from a play scene, a press cut short by a
// kill, then a visit that finishes the first area and goes back to the stored mode.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/TestEngine.h"

using engine::Json;

namespace {

// What one run of the program gave back. The status is its exit code, or -1 when it did not exit
// by itself, as after a kill, or was never started.
struct ScenarioRun {
    std::vector<Json> dumps;
    bool killed = false;
    int status = -1;
};

// Runs the program on `dataDir` with the scenario on its input. With `killAfter` > 0 the program is killed as soon
// as that many dumps have come out, its input still open, so nothing after that point runs and nothing is flushed
// on the way out.
ScenarioRun runScenario(const std::string& scene, const std::filesystem::path& dataDir, const char* file, int killAfter = 0) {
    std::ifstream in(testing_support::testDir() / "scenarios" / file);
    EXPECT_TRUE(in) << file;
    std::stringstream script;
    script << in.rdbuf();
    // The parent writes the script into toChild[1] and reads the dumps from fromChild[0]; the
    // child gets the opposite ends as its standard input and output.
    int toChild[2], fromChild[2];
    ScenarioRun r;
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        std::FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) dup2(fileno(devnull), 2);
        // If the child kept this write end, its own input would never reach its end, even after
        // the parent closes its copy.
        close(toChild[1]);
        close(fromChild[0]);
        execl(MERGEDROP_BINARY, MERGEDROP_BINARY, "--headless", "--scene", scene.c_str(), "--size", "540x960",
              "--data", dataDir.c_str(), "--script", "-", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process, and 127 then shows up as the status.
        _exit(127);
    }
    close(toChild[0]);
    // The read loop below ends when no write end is open any more, so the parent has to give up
    // its copy.
    close(fromChild[1]);
    std::string text = script.str();
    ssize_t written = write(toChild[1], text.data(), text.size());
    EXPECT_EQ(written, static_cast<ssize_t>(text.size()));
    // Closing marks the end of the script and lets a full run finish. For a kill it has to wait,
    // or the program could leave in an orderly way first.
    if (killAfter <= 0) close(toChild[1]);
    std::string line;
    char c;
    // One byte at a time, so the kill follows as soon as the line of the wanted dump is complete.
    // Lines that do not begin with a brace are program output other than dumps and are dropped.
    while (read(fromChild[0], &c, 1) == 1) {
        if (c != '\n') { line += c; continue; }
        // Parsing does not throw: a malformed line becomes a discarded value that still counts as
        // a dump.
        if (!line.empty() && line[0] == '{') r.dumps.push_back(Json::parse(line, nullptr, false));
        line.clear();
        if (killAfter > 0 && static_cast<int>(r.dumps.size()) == killAfter) {
            kill(pid, SIGKILL);
            r.killed = true;
            break;
        }
    }
    int status = 0;
    // Waiting also guarantees that the program is gone before a caller reads its data directory.
    waitpid(pid, &status, 0);
    if (killAfter > 0) close(toChild[1]);
    close(fromChild[0]);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Reads the store file directly, without an engine, and flattens it to key and value. Floats are
// wrapped in an object under "f", so {"f": 0.5} comes out as 0.5 while a plain 3 stays 3. A
// missing or unreadable file gives an empty object, on which the typed reads in the test then
// fail.
Json storeOnDisk(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "store.json");
    Json j = Json::parse(in, nullptr, false);
    Json out = Json::object();
    if (!j.is_object() || !j.contains("values")) return out;
    for (auto& [k, v] : j["values"].items()) out[k] = v.is_object() && v.contains("f") ? v["f"] : v;
    return out;
}

// A path that is not in the dump counts as inactive, so a false result does not tell a hidden
// object from a removed one.
bool activeAt(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path) return o.value("active", false);
    return false;
}

}  // namespace

TEST(WorldScenario, BuildFromAPlaySceneSurviveAKillFinishAnAreaAndGoBack) {
    // Both runs use this directory; the store in it is all that carries over from the killed
    // program to the next one.
    auto data = testing_support::makeTempDir("world-scenario");

    // The three dumps are taken on arrival in the building scene, while the button is held and
    // after the release. The kill follows the third.
    ScenarioRun first = runScenario("ZandelScene", data, "world_build_kill.txt", 3);
    ASSERT_TRUE(first.killed);
    ASSERT_EQ(first.dumps.size(), 3u);
    EXPECT_EQ(first.dumps[0]["scene"]["name"], "BuildScene");
    EXPECT_EQ(first.dumps[0]["PlayerPointsManager.currentPoints"], 300);
    int holding = first.dumps[1]["PlayerPointsManager.currentPoints"].get<int>();
    EXPECT_LT(holding, 300) << "oranges are charged while the button is held";
    EXPECT_LT(first.dumps[1]["UnlockableObjectsManager.revealPercentages"][0].get<double>(), 1.0);

    // Killed right after the release: what is on disk is one consistent press.
    Json disk = storeOnDisk(data);
    double hidden = disk["GroveObject0RevealPercentage"].get<double>();
    int wallet = disk["orangesKey"].get<int>();
    EXPECT_EQ(wallet, first.dumps[2]["PlayerPointsManager.currentPoints"].get<int>());
    EXPECT_NEAR(hidden, first.dumps[2]["UnlockableObjectsManager.revealPercentages"][0].get<double>(), 1e-6);
    EXPECT_LT(hidden, 1.0);
    // Share and wallet must belong to the same moment. With 0.5 hidden, for example, 20 oranges
    // would be gone and 280 left; the tolerance covers rounding to whole oranges.
    EXPECT_NEAR(300 - wallet, (1.0 - hidden) * 40, 0.5 + 1e-4) << "the first object costs 40";

    // No kill this time, so the program reads its script to the end and has to exit with 0.
    ScenarioRun second = runScenario("BuildScene", data, "world_build_finish.txt");
    EXPECT_EQ(second.status, 0);
    ASSERT_EQ(second.dumps.size(), 4u);
    EXPECT_EQ(second.dumps[0]["PlayerPointsManager.currentPoints"], wallet);
    EXPECT_NEAR(second.dumps[0]["UnlockableObjectsManager.revealPercentages"][0].get<double>(), hidden, 1e-6);
    const Json& done = second.dumps[1];
    EXPECT_EQ(done["PrefabManager.currentPrefabIndex"], 1);
    EXPECT_EQ(done["store"]["LastPrefabIndex"], 1);
    EXPECT_EQ(done["store"]["areasRemainingKey"], 2);
    EXPECT_EQ(done["store"]["Builder_progress"], 1) << "the \"area\" progress is counted";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(done["store"]["GroveObject" + std::to_string(i) + "Unlocked"], 1) << i;
    const Json& slid = second.dumps[2];
    EXPECT_EQ(slid["PrefabManager.isMoving"], false);
    EXPECT_EQ(slid["NameOfArea:Text.text"], "Market Square");
    EXPECT_TRUE(activeAt(slid, "Carousel/Market"));
    EXPECT_FALSE(activeAt(slid, "Carousel/Grove"));
    EXPECT_EQ(second.dumps[3]["scene"]["index"], 2) << "back to the stored mode";
    // The error code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

TEST(WorldScenario, ASecondFingerOnAnArrowWaitsForTheRunningReveal) {
    std::ifstream in(testing_support::testDir() / "scenarios" / "world_second_finger.txt");
    std::stringstream script;
    script << in.rdbuf();
    testing_support::RunResult r = testing_support::runRunner("--scene BuildScene --size 540x960", script.str());
    // On failure only the last 2000 characters of the error output are shown.
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    ASSERT_EQ(r.dumps.size(), 2u);
    // The arrow has been touched by now, yet the carousel has neither changed its index nor
    // started to slide.
    EXPECT_EQ(r.dumps[0]["UnlockableObjectsManager.revealRunning"], true);
    EXPECT_EQ(r.dumps[0]["PrefabManager.currentPrefabIndex"], 0);
    EXPECT_EQ(r.dumps[0]["PrefabManager.isMoving"], false);
    // The index changes when the slide starts, not when it ends, so index 1 and a moving carousel
    // belong together.
    EXPECT_EQ(r.dumps[1]["PrefabManager.currentPrefabIndex"], 1) << "once the reveal is over the arrow acts";
    EXPECT_EQ(r.dumps[1]["PrefabManager.isMoving"], true);
}

TEST(WorldScenario, TouchNamesItsUsage) {
    // One mistake per line: an ID of 0, an unknown action, a coordinate that is not a number and a
    // missing Y. Each has to end the run with status 2.
    for (const char* line : {"touch 0 down 1 1", "touch 1 press 1 1", "touch 1 down x 1", "touch 2 up 1"}) {
        testing_support::RunResult r = testing_support::runRunner("--scene BuildScene", std::string(line) + "\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("usage: touch ID down|move|up X Y"), std::string::npos) << line;
    }
}
