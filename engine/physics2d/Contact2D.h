#pragma once
#include "engine/core/Math.h"

namespace engine {

class Body2D;
class Collider2D;
class SceneObject;

// Where a solid contact touches: up to two world points and the normal, which points from the other collider into
// this one (the way this collider is pushed).
struct ContactPoints2D {
    int count = 0;
    Vec2 points[2];
    float separations[2] = {0, 0};
    Vec2 normal;
};

// One contact or trigger report, as seen by the receiving collider's object. Every pointer stays valid for the
// length of the handler call (marked objects stay physical until removed at the end of the frame).
struct Contact2D {
    Collider2D* collider = nullptr;      // the other collider
    Body2D* body = nullptr;              // the body the other collider is attached to, or null (static)
    SceneObject* object = nullptr;       // the object carrying the other collider
    SceneObject* bodyObject = nullptr;   // the object carrying that body; the collider's own object when it has none
    Collider2D* ownCollider = nullptr;   // the receiving collider
    Body2D* ownBody = nullptr;           // its body, or null
    bool isTrigger = false;              // either collider is a trigger

    // Computed on request from the live contact (empty for triggers and once the pair no longer touches).
    ContactPoints2D contactPoints() const;
    // The other body's velocity at its centre minus this one's.
    Vec2 relativeVelocity() const;
};

}  // namespace engine
