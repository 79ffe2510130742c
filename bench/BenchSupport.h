#pragma once
// What the side-by-side comparisons share: figures with their spread, counters of allocations and fsyncs made by
// the real code in this process, and a play scene holding a resting pile of real pieces.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace bench {

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Median, smallest and largest of repeated measurements.
struct Spread {
    double median = 0, min = 0, max = 0;
    static Spread of(std::vector<double> v);
    // "1.23 (1.10-1.40)" with `scale` applied and `digits` after the point.
    std::string text(double scale = 1, int digits = 3) const;
};

// Operator new calls in this process so far (every thread).
uint64_t allocations();
// fsync and fdatasync calls in this process so far.
uint64_t fsyncs();

// A fresh engine with every module, its store in a temporary folder removed at the end.
class Session {
public:
    explicit Session(int width = 540, int height = 960, uint64_t seed = 5);
    ~Session();
    engine::Engine& engine() { return *engine_; }
    bool load(const std::string& scene, std::string& error);
    // The play scene in the play state with `pieces` real pieces (alternating the two smallest tiers) released in
    // a grid in the container and left to settle, merges shut so the pile rests.
    bool pile(int pieces, std::string& error);

private:
    std::filesystem::path data_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
