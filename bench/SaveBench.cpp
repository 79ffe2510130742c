// Saves per game: whole games played through the headless runner in this process (menu, random drops until the
// game ends, decline the revive, Next), counting the store's fsyncs on their way to the C library. Each flush the
// game asks for must not cost a sync of its own: prints fsyncs per game over several runs of `games` games.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "bench/BenchRegistry.h"
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace {

bool send(app::Runner& run, const std::string& script, std::string* lastJson = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, err;
    if (run.run(in, out, err) != 0) {
        std::fprintf(stderr, "saves: %s", err.str().c_str());
        return false;
    }
    if (lastJson) {
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l[0] == '{') *lastJson = l;
    }
    return true;
}

// Plays `games` games; returns the fsyncs they made, or -1.
long playGames(int games, unsigned seed) {
    bench::Session s(540, 960, seed);
    std::string err;
    if (!s.load("MuscleScene", err)) {
        std::fprintf(stderr, "saves: %s\n", err.c_str());
        return -1;
    }
    app::Runner run(s.engine(), 1.0 / 60);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> xs(110, 430);
    if (!send(run, "frames 3\n")) return -1;
    uint64_t before = bench::fsyncs();
    for (int g = 0; g < games; ++g) {
        if (!send(run, "click Canvas/MenuPanel/PlayButton\nframes 2\n")) return -1;
        bool over = false;
        for (int round = 0; round < 40 && !over; ++round) {
            std::string drops;
            for (int i = 0; i < 8; ++i) {
                std::string x = std::to_string(xs(rng));
                drops += "pointer down " + x + " 250\nframes 1\npointer move " + x + " 250\nframes 5\npointer up " + x +
                         " 250\nframes 38\n";
            }
            std::string state;
            if (!send(run, drops + "dump GameManager.gameState\n", &state)) return -1;
            engine::Json j = engine::Json::parse(state, nullptr, false);
            over = j.is_object() && j["GameManager.gameState"] == "Gameover";
        }
        if (!over) {
            std::fprintf(stderr, "saves: game %d did not end\n", g + 1);
            return -1;
        }
        if (!send(run, "seconds 1.1\nclick Canvas/GameOverPanel/NoThanksButton\nframes 2\n"
                       "click Canvas/FinishPanel/NextButton\nframes 3\n"))
            return -1;
    }
    return static_cast<long>(bench::fsyncs() - before);
}

int runSaveComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    int games = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> perGame;
    for (int r = 0; r < rounds; ++r) {
        long n = playGames(games, 11 + static_cast<unsigned>(r));
        if (n < 0) return 1;
        perGame.push_back(static_cast<double>(n) / games);
    }
    bench::Spread s = bench::Spread::of(perGame);
    std::printf("saves: %d runs of %d games, fsyncs per game %s\n", rounds, games, s.text(1, 1).c_str());
    std::printf("ratio: %.1f\n", s.median);
    return 0;
}

bench::RegisterComparison reg("saves", runSaveComparison);

}  // namespace
