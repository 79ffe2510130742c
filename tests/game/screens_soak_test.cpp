// Many games in one process: title panels, random drops until the game ends, decline, Next. The resident memory
// after the last game must stay within 2 MiB of what it was after game 20. Slow, so it runs when
// MERGEDROP_SOAK is set (MERGEDROP_SOAK_GAMES overrides the number of games, 200 by default).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "tests/engine/TestEngine.h"

TEST(ScreensSoak, TwoHundredGamesKeepMemoryFlat) {
    if (!std::getenv("MERGEDROP_SOAK")) GTEST_SKIP() << "set MERGEDROP_SOAK=1 to run the soak";
    int games = std::getenv("MERGEDROP_SOAK_GAMES") ? std::atoi(std::getenv("MERGEDROP_SOAK_GAMES")) : 200;
    int early = std::min(20, games);
    auto data = testing_support::makeTempDir("soak");
    std::string errFile = (data / "runner-stderr.txt").string();
    testing_support::LiveRunner run("--scene MuscleScene --seed 11 --size 540x960", (data / "store").string(), errFile);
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
