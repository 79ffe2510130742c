/*
 * Runs a comparison named by the first argument, lists the names for --list, or starts Google
 * Benchmark.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/BenchRegistry.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        auto& c = bench::comparisons();
        // The name becomes the comparison's argv[0], so its own options start at argv[1].
        if (auto it = c.find(argv[1]); it != c.end()) return it->second(argc - 1, argv + 1);
    }
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (auto& [name, fn] : bench::comparisons()) std::printf("%s\n", name.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
