#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

// A UI object's rectangle. Anchors are fractions of the parent's rectangle (min corner, max corner); the pivot is
// a fraction of this rectangle; `position` is the pivot's offset from the anchors' reference point; `size` is the
// rectangle's size beyond the anchors' span (the size itself when both anchors meet). The object's transform
// scale scales the rectangle and its children about the pivot, so scale animations work on UI too.
class RectTransform : public Component {
    MD_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};

    // The rectangle inside a parent rectangle, both in the same layout space.
    UiRect layoutIn(const UiRect& parent) const;

    // The rectangle's real width and height in canvas units (what the layout gives, before any scale).
    float width() const;
    float height() const;
    Vec2 rectSize() const { return {width(), height()}; }
    // Gives the rectangle this width or height whatever its anchors (the span of stretched anchors counts).
    void setWidth(float w);
    void setHeight(float h);
    void setRectSize(Vec2 s) { setWidth(s.x); setHeight(s.y); }

    // Where the rectangle lies on its canvas, in canvas units (scales included). Zero when not under a canvas.
    UiRect canvasRect() const;
};

// Where an object sits in its canvas's layout.
struct UiPlacement {
    Canvas* canvas = nullptr;  // null: not under a canvas
    UiRect local;              // its rectangle in its parent's layout space
    UiMapping parentToCanvas;  // maps the parent's layout space into canvas units
    UiMapping childToCanvas;   // maps its children's layout space (its own scale applied) into canvas units
    UiRect canvasRect() const { return childToCanvas.apply(local); }
};

// Walks up to the canvas. Objects without a RectTransform fill their parent.
UiPlacement uiPlacement(const SceneObject& object);
// One step down: the placement of `child` given its parent's.
UiPlacement uiPlaceChild(const UiPlacement& parent, const SceneObject& child);

}  // namespace engine
