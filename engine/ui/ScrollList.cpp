/*
 * Keeps scrolled content over its view and stacks children in a column. A list stores no scroll
 * offset: each call compares the laid-out view and content rectangles and adds the difference to
 * the content's `position`, so a resize made elsewhere is picked up by the next call.
 */
#include "engine/ui/ScrollList.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollList::describe(ClassBuilder<ScrollList>& c) {
    c.field("content", &ScrollList::content)
        .field("vertical", &ScrollList::vertical)
        .field("horizontal", &ScrollList::horizontal)
        .field("wheelStep", &ScrollList::wheelStep)
        .property("scrollPosition", &ScrollList::scrollPosition, &ScrollList::setScrollPosition);
}

void VerticalLayout::describe(ClassBuilder<VerticalLayout>& c) {
    c.field("spacing", &VerticalLayout::spacing)
        .field("paddingTop", &VerticalLayout::paddingTop)
        .field("paddingBottom", &VerticalLayout::paddingBottom)
        .field("fitHeight", &VerticalLayout::fitHeight);
}

namespace {
// Content and view as laid out, before any scale: layout rectangles of one canvas share its units.
struct Frames {
    UiRect view, content;
};
// Fails, leaving `out` untouched, unless the content lies under the list's object and both are on
// a canvas; callers then do nothing or report zero.
bool frames(const ScrollList& s, const RectTransform& content, Frames& out) {
    if (!content.object().isDescendantOf(&s.object())) return false;
    UiPlacement v = uiPlacement(s.object());
    UiPlacement c = uiPlacement(content.object());
    if (!v.canvas || !c.canvas) return false;
    out.view = v.local;
    out.content = c.local;
    return true;
}
}  // namespace

Vec2 ScrollList::overflow() const {
    RectTransform* c = content.get();
    Frames f;
    if (!c || !frames(*this, *c, f)) return {};
    return {std::max(0.0f, f.content.w - f.view.w), std::max(0.0f, f.content.h - f.view.h)};
}

void ScrollList::clampContent() {
    RectTransform* c = content.get();
    Frames f;
    if (!c || !frames(*this, *c, f)) return;
    if (vertical) {
        float dy = 0;
        // Y points up: tops are lined up when the content fits or has sunk below the view's top,
        // else a bottom edge above the view's bottom is pulled back. View 0 to 400 with content 50
        // to 1050 gives dy = -50.
        if (f.content.h <= f.view.h || f.content.top() < f.view.top()) dy = f.view.top() - f.content.top();
        else if (f.content.y > f.view.y) dy = f.view.y - f.content.y;
        c->position.y += dy;
    }
    if (horizontal) {
        float dx = 0;
        if (f.content.w <= f.view.w || f.content.x > f.view.x) dx = f.view.x - f.content.x;
        else if (f.content.right() < f.view.right()) dx = f.view.right() - f.content.right();
        c->position.x += dx;
    }
}

void ScrollList::scrollBy(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (vertical) c->position.y += delta.y;
    if (horizontal) c->position.x += delta.x;
    clampContent();
}

float ScrollList::scrollPosition() const {
    RectTransform* c = content.get();
    Frames f;
    if (!c || !frames(*this, *c, f)) return 0;
    Vec2 o = overflow();
    // With both axes on, the vertical one decides. Content that fits reads 0, which also avoids a
    // division by zero.
    if (vertical) return o.y > 0 ? clamp01((f.content.top() - f.view.top()) / o.y) : 0;
    return o.x > 0 ? clamp01((f.view.x - f.content.x) / o.x) : 0;
}

void ScrollList::setScrollPosition(float t) {
    RectTransform* c = content.get();
    Frames f;
    if (!c || !frames(*this, *c, f)) return;
    Vec2 o = overflow();
    t = clamp01(t);
    // Added, not assigned, because `position` counts from the anchors. View top 400, overflow 600
    // and t 0.25 bring the content's top to 550.
    if (vertical) c->position.y += (f.view.top() + t * o.y) - f.content.top();
    else c->position.x += (f.view.x - t * o.x) - f.content.x;
    clampContent();
}

void VerticalLayout::apply() {
    float y = paddingTop;
    bool first = true;
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf() || child->isMarkedForDestroy()) continue;
        RectTransform* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        float h = rt->height();
        rt->anchorMin.y = rt->anchorMax.y = 1;
        rt->pivot.y = 1;
        // Measured down from the parent's top edge. With paddingTop 10, spacing 5 and heights 40
        // and 60, the children land at -10 and -55 and y ends at 115.
        rt->position.y = -y;
        y += h;
    }
    if (fitHeight)
        if (RectTransform* own = getComponent<RectTransform>()) own->setHeight(y + paddingBottom);
}

}  // namespace engine
