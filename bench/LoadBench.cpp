// A cold scene load (a fresh process: no asset loaded, no sound mixed) against parsing the scene's JSON with the
// same library: every file the load read (the scene, its templates, sprites, sounds, animations), parsed from
// memory. Each round forks a child that loads the scene once, then times the parse of those files. The ratio is
// the load's CPU time over the parse; its wall time is printed beside it (it also holds waits on the disk, as a
// scene start that flushes the store). Prints each scene's ratio and, last, the largest.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchRegistry.h"
#include "bench/BenchSupport.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace {

struct Timing {
    double load = -1, loadCpu = -1, parse = -1;
    int files = 0;
};

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double parseAll(const std::vector<std::string>& texts) {
    auto t0 = bench::Clock::now();
    for (const std::string& t : texts) {
        engine::Json j = engine::Json::parse(t, nullptr, false, /*ignore_comments=*/true);
        if (j.is_discarded()) return -1;
    }
    return bench::secondsSince(t0);
}

// In a child process: the scene's cold load and the parse of what it read.
Timing coldLoad(const std::string& scene) {
    Timing t;
    int fds[2];
    if (pipe(fds) != 0) return t;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Timing c;
        {
            bench::Session s;
            std::string err;
            if (s.engine().scenes().loadBuildList(err)) {
                engine::Assets::recordReads(true);
                auto t0 = bench::Clock::now();
                double cpu0 = threadCpu();
                if (s.engine().scenes().loadNow(scene, err)) {
                    c.loadCpu = threadCpu() - cpu0;
                    c.load = bench::secondsSince(t0);
                }
            }
            if (c.load < 0) std::fprintf(stderr, "load %s: %s\n", scene.c_str(), err.c_str());
            std::vector<std::string> texts;
            for (const auto& f : engine::Assets::filesRead()) {
                std::ifstream in(f, std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                texts.push_back(ss.str());
            }
            engine::Assets::recordReads(false);
            c.files = static_cast<int>(texts.size());
            std::vector<double> p;
            for (int k = 0; k < 5; ++k) p.push_back(parseAll(texts));
            c.parse = bench::Spread::of(p).median;
        }
        ssize_t w = write(fds[1], &c, sizeof c);
        (void)w;
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0 || read(fds[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t)) t = Timing{};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return t;
}

int runLoadComparison(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const char* only = argc > 2 ? argv[2] : nullptr;  // one scene
    std::ifstream build(std::string(MERGEDROP_ASSETS_DIR) + "/scenes/build.json");
    engine::Json list = engine::Json::parse(build, nullptr, false);
    if (!list.is_object() || !list["scenes"].is_array()) {
        std::fprintf(stderr, "load: cannot read scenes/build.json\n");
        return 1;
    }
    double worst = 0;
    for (const auto& name : list["scenes"]) {
        std::string scene = name.get<std::string>();
        if (only && scene != only) continue;
        if (!std::filesystem::exists(std::string(MERGEDROP_ASSETS_DIR) + "/scenes/" + scene + ".json")) continue;
        std::vector<double> loads, cpus, parses, ratios, wallRatios;
        int files = 0;
        for (int r = 0; r < rounds; ++r) {
            Timing t = coldLoad(scene);
            if (t.load < 0 || t.parse <= 0) return 1;
            files = t.files;
            loads.push_back(t.load);
            cpus.push_back(t.loadCpu);
            parses.push_back(t.parse);
            ratios.push_back(t.loadCpu / t.parse);
            wallRatios.push_back(t.load / t.parse);
        }
        bench::Spread ratio = bench::Spread::of(ratios);
        std::printf("%s: cold load CPU %s ms (wall %s ms, %s of the parse), JSON parse of its %d files %s ms, "
                    "ratio %s\n",
                    scene.c_str(), bench::Spread::of(cpus).text(1e3, 2).c_str(),
                    bench::Spread::of(loads).text(1e3, 2).c_str(), bench::Spread::of(wallRatios).text(1, 1).c_str(),
                    files, bench::Spread::of(parses).text(1e3, 3).c_str(), ratio.text(1, 1).c_str());
        worst = std::max(worst, ratio.median);
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}

bench::RegisterComparison reg("load", runLoadComparison);

}  // namespace
