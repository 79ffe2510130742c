#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Body3D;

// Queries and settings of the current engine's 3D physics.
class Physics3D {
public:
    // Every 3D body of the active objects (disabled bodies included), in creation order.
    static std::vector<Body3D*> bodies();
    static Vec3 gravity();
    static void setGravity(Vec3 g);
};

}  // namespace engine
