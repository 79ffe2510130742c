#pragma once
#include "engine/core/Math.h"

namespace engine::sdl {

// Where the logical screen lands in the output: letterboxed, scaled uniformly.
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    int outputW = 0, outputH = 0;
    static Viewport fit(int logicalW, int logicalH, int outputW, int outputH);
    Vec2 toLogical(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
};

}  // namespace engine::sdl
