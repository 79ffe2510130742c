/*
 * Forwards 2D queries and collision settings to the current physics world, which is looked up
 * afresh on each call. When there is none, queries return empty results, setters do nothing and a
 * warning is logged once.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {
Physics2DWorld* physics() {
    Physics2DWorld* w = Physics2DWorld::get();
    if (!w) Log::warningOnce("physics2d-absent-query", "Physics2D: this engine has no 2D physics; queries find nothing");
    return w;
}
}  // namespace

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    Physics2DWorld* w = physics();
    return w ? w->raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<Collider2D*> Physics2D::overlapCircle(Vec2 center, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    overlapCircle(center, radius, layerMask, out);
    return out;
}

void Physics2D::overlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
    // Cleared before the world is looked up, so a reused vector never keeps results of an earlier
    // query, even without physics.
    out.clear();
    if (Physics2DWorld* w = physics()) w->overlapCircle(center, radius, layerMask, out);
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
    Physics2DWorld* w = physics();
    return w ? w->overlapPoint(point, layerMask) : nullptr;
}

void Physics2D::ignoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (Physics2DWorld* w = physics()) w->ignoreCollision(a, b, ignore);
}

bool Physics2D::isIgnoringCollision(const Collider2D* a, const Collider2D* b) {
    Physics2DWorld* w = physics();
    return w && w->isIgnoringCollision(a, b);
}

// The world stores which layers collide, the opposite of this flag. Box2D does not filter existing
// contacts again unless told to, so pairs already touching need the refilter to notice the change.
void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (Physics2DWorld* w = physics()) {
        w->setLayersCollide(layerA, layerB, !ignore);
        w->refilterAll();
    }
}

// Without a world this answers false, the same as for layers that do collide.
bool Physics2D::isIgnoringLayerCollision(int layerA, int layerB) {
    Physics2DWorld* w = physics();
    return w && !w->layersCollide(layerA, layerB);
}

Vec2 Physics2D::gravity() {
    Physics2DWorld* w = physics();
    return w ? w->gravity() : Vec2{};
}

void Physics2D::setGravity(Vec2 g) {
    if (Physics2DWorld* w = physics()) w->setGravity(g);
}

}  // namespace engine
