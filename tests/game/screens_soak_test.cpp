// Many games in one process: title panels, random drops until the game ends, decline, Next. The resident memory
// after the last game must stay within 2 MiB of what it was after game 20. Slow, so it runs when
// MERGEDROP_SOAK is set (MERGEDROP_SOAK_GAMES overrides the number of games, 200 by default).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/TestEngine.h"

namespace {

class Runner {
public:
    Runner(const std::string& dataDir, const std::string& errFile) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            execl(MERGEDROP_BINARY, MERGEDROP_BINARY, "--headless", "--scene", "MuscleScene", "--seed", "11", "--size",
                  "540x960", "--data", dataDir.c_str(), "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Runner() { finish(); }
    // Ends the runner; its exit status (a sanitizer's leak report makes it non-zero).
    int finish() {
        if (to_) {
            fputs("quit\n", to_);
            fclose(to_);
            to_ = nullptr;
        }
        if (from_) {
            fclose(from_);
            from_ = nullptr;
        }
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return exitStatus_;
    }
    bool ok() const { return pid_ > 0 && to_ && from_; }
    void send(const std::string& lines) {
        fputs(lines.c_str(), to_);
        fflush(to_);
    }
    // The next JSON line of output (a dump), or empty at the end of output.
    engine::Json dump(const std::string& request) {
        send(request + "\n");
        char* line = nullptr;
        size_t cap = 0;
        engine::Json j;
        while (getline(&line, &cap, from_) > 0) {
            if (line[0] != '{') continue;
            j = engine::Json::parse(line, nullptr, false);
            break;
        }
        free(line);
        return j;
    }
    // Resident memory in KiB; the runner is idle, waiting for its next line.
    long rssKiB() const {
        std::ifstream st("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        long v = -1;
        while (st >> key) {
            if (key == "VmRSS:") {
                st >> v;
                break;
            }
        }
        return v;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int exitStatus_ = -1;
};

}  // namespace

TEST(ScreensSoak, TwoHundredGamesKeepMemoryFlat) {
    if (!std::getenv("MERGEDROP_SOAK")) GTEST_SKIP() << "set MERGEDROP_SOAK=1 to run the soak";
    int games = std::getenv("MERGEDROP_SOAK_GAMES") ? std::atoi(std::getenv("MERGEDROP_SOAK_GAMES")) : 200;
    int early = std::min(20, games);
    auto data = testing_support::makeTempDir("soak");
    std::string errFile = (data / "runner-stderr.txt").string();
    Runner run((data / "store").string(), errFile);
    ASSERT_TRUE(run.ok());
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> xs(110, 430);
    long rssEarly = -1, rssLate = -1;
    int totalDrops = 0;
    for (int g = 1; g <= games; ++g) {
        run.send("frames 3\nclick Canvas/MenuPanel/PlayButton\nframes 2\n");
        bool over = false;
        for (int round = 0; round < 40 && !over; ++round) {
            std::string drops;
            for (int i = 0; i < 8; ++i) {
                int x = xs(rng);
                drops += "pointer down " + std::to_string(x) + " 250\nframes 1\npointer move " + std::to_string(x) +
                         " 250\nframes 5\npointer up " + std::to_string(x) + " 250\nframes 38\n";
            }
            totalDrops += 8;
            run.send(drops);
            engine::Json s = run.dump("dump GameManager.gameState");
            ASSERT_TRUE(s.is_object()) << "the runner stopped in game " << g;
            over = s["GameManager.gameState"] == "Gameover";
        }
        ASSERT_TRUE(over) << "game " << g << " did not end";
        run.send("seconds 1.1\nclick Canvas/GameOverPanel/NoThanksButton\nframes 2\nclick Canvas/FinishPanel/NextButton\nframes 3\n");
        engine::Json after = run.dump("dump scene GameManager.gameState ScoreManager.score");
        ASSERT_TRUE(after.is_object()) << "the runner stopped after game " << g;
        ASSERT_EQ(after["GameManager.gameState"], "Menu") << "game " << g;
        ASSERT_EQ(after["ScoreManager.score"], 0);
        if (g == early) rssEarly = run.rssKiB();
        if (g == games) rssLate = run.rssKiB();
    }
    engine::Json store = run.dump("dump store");
    std::printf("soak: %d games, %d drops, RSS after game %d: %ld KiB, after game %d: %ld KiB (%+ld KiB)\n", games,
                totalDrops, early, rssEarly, games, rssLate, rssLate - rssEarly);
    RecordProperty("rss_early_kib", std::to_string(rssEarly));
    RecordProperty("rss_late_kib", std::to_string(rssLate));
    EXPECT_EQ(store["store"]["Coins"], 10 * games);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed blocks in quarantine by design, so only leaks and errors count there.
    std::printf("soak: built with AddressSanitizer; the memory limit is not applied\n");
#else
    EXPECT_LE(rssLate - rssEarly, 2048) << "resident memory grew by more than 2 MiB";
#endif
    EXPECT_EQ(run.finish(), 0) << "see " << errFile;
    std::ifstream err(errFile);
    std::string line;
    while (std::getline(err, line))
        EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
    if (!HasFailure()) {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
}
