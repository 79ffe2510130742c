#pragma once
#include "engine/core/Engine.h"

namespace engine {

// Step 7: every active, enabled animation controller advances on scaled time, in creation order.
class AnimationModule : public Module {
public:
    void animate(double dt) override;
};

}  // namespace engine
