/*
 * The first contact after start schedules one freeze of the 3D bodies 0.8 seconds later.
 */
#include "game/screens/StopPhisicsStartScene.h"

#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Physics3D.h"

namespace game {

void StopPhisicsStartScene::describe(engine::ClassBuilder<StopPhisicsStartScene>& c) {
    c.field("canCollide", &StopPhisicsStartScene::canCollide);
    c.method("StopPhisics", &StopPhisicsStartScene::StopPhisics);
}

void StopPhisicsStartScene::onStart() { canCollide = true; }

void StopPhisicsStartScene::onContactEnter3D(const engine::Contact3D&) {
    if (!canCollide) return;
    // The string matches the name registered in describe, so rename both together.
    callLater("StopPhisics", kStopDelay);
    // Later contacts now return early and schedule nothing more.
    canCollide = false;
}

void StopPhisicsStartScene::StopPhisics() {
    for (engine::Body3D* body : engine::Physics3D::bodies()) body->setKinematic(true);
}

}  // namespace game
