#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// A view onto content taller (or wider) than itself. A drag moves the content with the pointer, the wheel
// steps it; the content is kept from leaving the view empty, and nothing outside the view is drawn or hit.
class ScrollList : public Component {
    MD_COMPONENT(ScrollList)
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 120;  // canvas units per wheel notch

    // Moves the content by a distance in canvas units (y up), then keeps it inside its limits.
    void scrollBy(Vec2 delta);
    // 0 = at the top (or left), 1 = at the bottom (or right).
    float scrollPosition() const;
    void setScrollPosition(float t);
    void clampContent();

private:
    Vec2 overflow() const;  // how far the content can move along each axis
};

// Stacks its active children top to bottom (each child's top anchor, pivot and vertical position are set).
class VerticalLayout : public Component {
    MD_COMPONENT(VerticalLayout)
public:
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitHeight = false;  // also sets this object's height to what the children need

    void apply();
};

}  // namespace engine
