#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Something a canvas draws: a colour and whether it takes pointer hits.
class Graphic : public Component {
    MD_COMPONENT(Graphic)
public:
    Color color{1, 1, 1, 1};
    bool hitTest = true;

    // Drawn with this tint on top of `color` (a control's pressed or disabled look).
    Color tint{1, 1, 1, 1};
};

}  // namespace engine
