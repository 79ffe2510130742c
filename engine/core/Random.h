#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// Seeded by --seed, so a run repeats exactly.
class Random {
public:
    static void seed(uint64_t s);
    // [min, max) for ints (min when the range is empty); [min, max] for floats.
    static int range(int min, int maxExclusive);
    static float range(float min, float max);
    static float value();
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static std::mt19937_64& generator();
};

}  // namespace engine
