/*
 * Draws every random value from one shared generator, so a given seed and the same sequence of
 * calls repeat the same results. An extra draw anywhere shifts all later ones.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(0);
    return g;
}

void Random::seed(uint64_t s) { generator().seed(s); }

int Random::range(int min, int maxExclusive) {
    // An empty range returns min and leaves the generator untouched.
    if (maxExclusive <= min) return min;
    // In 64 bits: the width of [min, max) can exceed an int.
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(generator()));
}

float Random::range(float min, float max) {
    // Reversed bounds are swapped here, unlike in the integer version.
    if (max < min) std::swap(min, max);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return min + static_cast<float>(d(generator())) * (max - min);
}

float Random::value() { return range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
    // Points of the enclosing cube outside the sphere are redrawn, which keeps the distribution
    // even but makes the number of draws vary.
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.lengthSquared() <= 1.0f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.lengthSquared() <= 1.0f) return v;
    }
}

}  // namespace engine
