/*
 * Converts between screen pixels and canvas units. Every conversion works from one scale factor,
 * computed anew from the current screen size on each call, so no cached value can go stale after a
 * resize.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
Vec2 screenSize() {
    Engine* e = Engine::currentOrNull();
    if (!e) return {1080, 1920};
    // At least one pixel a side keeps the logarithms in scale() finite.
    return {static_cast<float>(std::max(1, e->screenWidth())), static_cast<float>(std::max(1, e->screenHeight()))};
}
}  // namespace

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.field("referenceSize", &Canvas::referenceSize).field("match", &Canvas::match).field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scale() const {
    Vec2 s = screenSize();
    float rw = referenceSize.x > 0 ? referenceSize.x : 1080.0f;
    float rh = referenceSize.y > 0 ? referenceSize.y : 1920.0f;
    float m = clamp01(match);
    // Blend in log space so that halving one side and doubling the other meets in the middle.
    float lw = std::log2(s.x / rw), lh = std::log2(s.y / rh);
    // With the default reference, a 2160 by 1920 screen gives lw 1 and lh 0; match 0.5 then yields
    // 2 to the power 0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
    Vec2 s = screenSize();
    float k = scale();
    return {s.x / k, s.y / k};
}

Vec2 Canvas::toCanvas(Vec2 screen) const {
    Vec2 s = screenSize();
    float k = scale();
    return {screen.x / k, (s.y - screen.y) / k};
}

Vec2 Canvas::toScreen(Vec2 canvas) const {
    Vec2 s = screenSize();
    float k = scale();
    return {canvas.x * k, s.y - canvas.y * k};
}

UiRect Canvas::toScreen(const UiRect& r) const {
    // The y axis flips, so the rectangle's top edge in canvas units supplies its screen y.
    Vec2 tl = toScreen(Vec2{r.x, r.top()});
    float k = scale();
    return {tl.x, tl.y, r.w * k, r.h * k};
}

}  // namespace engine
