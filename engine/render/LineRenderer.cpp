/*
 * Turns a list of 3D points into a screen polyline of one uniform width. Drawing and bounds both
 * take their points from the same world-space conversion, so they agree on where the line lies.
 * Drawing then projects the points through the camera and averages the width along the line before
 * handing it to the draw list.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

void LineRenderer::describe(ClassBuilder<LineRenderer>& c) {
    c.base<Renderer>();
    c.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("color", &LineRenderer::color_);
}

// Growing adds default points and shrinking drops the tail; negative counts become 0.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::clamp(n, 0, 100000))); }

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::error("LineRenderer on '" + object().path() + "': position index " + std::to_string(index) +
                   " out of range (count " + std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    // Unlike setPosition, a bad index is answered with a default point and no log entry.
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::worldPoints(std::vector<Vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.assign(positions.begin(), positions.end());
        return;
    }
    Affine m = Affine::of(transform());
    for (Vec3 p : positions) out.push_back(m.point(p));
}

Bounds LineRenderer::bounds() const {
    std::vector<Vec3> pts;
    worldPoints(pts);
    if (pts.empty()) return Renderer::bounds();
    // Starts from the first point so the world origin isn't pulled into the box.
    Bounds b{pts[0], {}};
    for (Vec3 p : pts) b.encapsulate(p);
    return b;
}

void LineRenderer::draw(RenderContext& ctx) {
    std::vector<Vec3>& pts = worldScratch_;
    worldPoints(pts);
    if (pts.size() < 2) return;
    const Camera& cam = ctx.camera;
    std::vector<Vec2>& screen = screenScratch_;
    screen.clear();
    float widthPx = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec3 s = cam.worldToScreen(pts[i]);
        // In perspective, one point nearer than the near plane skips the whole line for this
        // frame.
        if (!cam.orthographic && s.z < cam.nearClipPlane) return;
        screen.push_back({s.x, s.y});
        float t = pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0;
        // Each point adds its own width at its own depth. Two points of 0.1 and 0.3 units at 100
        // pixels per unit add 10 + 30, for a mean of 20; the floor below keeps thin lines at 1
        // pixel.
        widthPx += lerp(startWidth, endWidth, t) * cam.pixelsPerUnit(s.z);
    }
    widthPx = std::max(widthPx / static_cast<float>(pts.size()), 1.0f);
    ctx.list.addPolyline(screen, widthPx, shaded(color_), loop);
}

}  // namespace engine
