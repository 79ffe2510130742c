#pragma once
#include <functional>
#include <map>
#include <string>

// Side-by-side runs: `mergedrop-bench NAME` runs the named comparison and ends with a line "ratio: N".
// Anything else goes to Google Benchmark.
namespace bench {

using Comparison = std::function<int(int argc, char** argv)>;

inline std::map<std::string, Comparison>& comparisons() {
    static std::map<std::string, Comparison> m;
    return m;
}

struct RegisterComparison {
    RegisterComparison(const std::string& name, Comparison fn) { comparisons()[name] = std::move(fn); }
};

}  // namespace bench
