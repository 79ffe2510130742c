#pragma once
// Outline helpers shared by the draw list and the sprite loader.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine::geometry {

// Positive for counter-clockwise in a y-up frame.
float signedArea(std::span<const Vec2> loop);
bool isConvex(std::span<const Vec2> loop);
// Triangle indices for a simple polygon (a fan when convex, ear clipping otherwise).
void triangulate(std::span<const Vec2> loop, std::vector<uint32_t>& out);
int segmentsFor(float radiusPixels);
std::vector<Vec2> ellipse(Vec2 center, Vec2 radii, int segments, float rotationDeg = 0);
std::vector<Vec2> roundedRect(Vec2 center, Vec2 size, float radius, float rotationDeg, bool ccw, int cornerSegments = 0);
// The same into `out` (replacing what it held): a caller drawing every frame keeps one buffer.
void ellipse(Vec2 center, Vec2 radii, int segments, float rotationDeg, std::vector<Vec2>& out);
void roundedRect(Vec2 center, Vec2 size, float radius, float rotationDeg, bool ccw, int cornerSegments,
                 std::vector<Vec2>& out);
std::vector<Vec2> arcPoints(Vec2 center, float radius, float fromDeg, float toDeg, int segments);
// Offsets a path by +/- halfWidth along its normals (mitred, limited).
void offsetPolyline(std::span<const Vec2> pts, float halfWidth, bool closed, std::vector<Vec2>& left,
                    std::vector<Vec2>& right);
// The closed outline of a stroke of `width` along an open path.
std::vector<Vec2> strokeOutline(std::span<const Vec2> pts, float width);
// The same through buffers a caller stroking every frame keeps; the outline is left in `outline`.
struct StrokeBuffers {
    std::vector<Vec2> clean, left, right, outline;
};
void strokeOutline(std::span<const Vec2> pts, float width, StrokeBuffers& b);

}  // namespace engine::geometry
