#pragma once
#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
}

namespace game {

// The aim line: from the claw straight down to the first thing below it.
class Laser : public engine::Component {
    MD_COMPONENT(Laser)
public:
    int layerMaskToIgnore = 0;  // layers the aim ray passes through

    void onStart() override;
    void onUpdate() override;

    // Draws the line once, as a frame would.
    void Redraw();

private:
    engine::Ref<engine::LineRenderer> lr;
};

}  // namespace game
