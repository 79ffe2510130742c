/*
 * Redraws a two-point line each frame, from this object's position down to whatever a ray hits.
 */
#include "game/play/Laser.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

void Laser::describe(engine::ClassBuilder<Laser>& c) {
    c.field("lr", &Laser::lr).field("layerMaskToIgnore", &Laser::layerMaskToIgnore);
    c.method("Redraw", &Laser::Redraw);
}

void Laser::onStart() {
    lr = getComponent<engine::LineRenderer>();
    if (!lr) {
        engine::Log::warning("Laser on '" + object().path() + "' has no line renderer; no aim line is drawn.");
        return;
    }
    // The points are world positions.
    lr->useWorldSpace = true;
    // Redraw writes points 0 and 1, so both must exist.
    if (lr->positionCount() < 2) lr->setPositionCount(2);
}

void Laser::onUpdate() { Redraw(); }

void Laser::Redraw() {
    if (!lr) return;
    engine::Vec3 from = transform().position();
    lr->setPosition(0, from);
    // The inverted mask holds the layers the ray can hit: 0 leaves all of them, 4 (bit 2) leaves
    // all but layer 2.
    int mask = ~layerMaskToIgnore;
    engine::RaycastHit2D hit = engine::Physics2D::raycast(from.xy(), {0, -1}, engine::Physics2D::kUnlimited, mask);
    // With nothing below, the line is a stub one unit long.
    if (hit) lr->setPosition(1, {hit.point.x, hit.point.y, 0});
    else lr->setPosition(1, from + engine::Vec3{0, -1, 0});
}

}  // namespace game
