#pragma once
#include "engine/core/Math.h"

namespace engine {

class Body3D;
class Collider3D;
class SceneObject;

// A 3D contact as seen by the receiving object. Every pointer stays valid for the length of the handler call
// (marked objects stay physical until removed at the end of the frame).
struct Contact3D {
    SceneObject* object = nullptr;      // the other object
    Body3D* body = nullptr;             // its body, or null when it is static
    Collider3D* collider = nullptr;     // the other object's collider that touches
    SceneObject* ownObject = nullptr;   // the receiving object
    Body3D* ownBody = nullptr;          // its body, or null
    Collider3D* ownCollider = nullptr;  // its collider that touches
    Vec3 point{};                       // a world point where they touch
    Vec3 normal{};                      // from the other object into this one (the way this one is pushed)
    Vec3 relativeVelocity{};            // the other body's velocity minus this one's, at the step's end
};

}  // namespace engine
