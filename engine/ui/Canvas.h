#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// The root of a screen-space UI tree. Layout happens in canvas units: the reference size scaled to the screen,
// matching width (match 0), height (match 1) or a blend of the two. Higher sort orders draw on top and take
// hits first.
class Canvas : public Component {
    MD_COMPONENT(Canvas)
public:
    Vec2 referenceSize{1080, 1920};
    float match = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scale() const;
    // The whole canvas in canvas units.
    Vec2 size() const;
    UiRect rootRect() const { Vec2 s = size(); return {0, 0, s.x, s.y}; }
    // Screen pixels (origin top left) to canvas units (origin bottom left) and back.
    Vec2 toCanvas(Vec2 screen) const;
    Vec2 toScreen(Vec2 canvas) const;
    UiRect toScreen(const UiRect& canvasRect) const;  // a rect in screen pixels, origin top left
};

}  // namespace engine
