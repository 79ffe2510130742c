/*
 * Works out where UI objects lie. uiPlacement climbs the parents until it meets a Canvas, then
 * uiPlaceChild lays out one level at a time on the way back down, handing on the local rectangle
 * and the mapping to canvas units. Nothing is cached here, so each query walks the chain again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size)
        .method("SetWidth", &RectTransform::setWidth)
        .method("SetHeight", &RectTransform::setHeight);
}

UiRect RectTransform::layoutIn(const UiRect& parent) const {
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    // size is added to the anchor span. In a parent 100 wide, anchors 0 and 1 with size -20 give a
    // width of 80; with pivot 0.5 and position 0 the left edge lands at 50 - 40 = 10. Equal
    // anchors make size the width itself.
    float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
    // The anchors' reference point is where the pivot would sit inside the anchor span.
    float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

namespace {
UiRect parentRect(const RectTransform& rt) {
    SceneObject* p = rt.object().parent();
    if (!p) return {};
    return uiPlacement(*p).local;
}
}  // namespace

float RectTransform::width() const { return parentRect(*this).w * (anchorMax.x - anchorMin.x) + size.x; }
float RectTransform::height() const { return parentRect(*this).h * (anchorMax.y - anchorMin.y) + size.y; }

void RectTransform::setWidth(float w) { size.x = w - parentRect(*this).w * (anchorMax.x - anchorMin.x); }
void RectTransform::setHeight(float h) { size.y = h - parentRect(*this).h * (anchorMax.y - anchorMin.y); }

UiRect RectTransform::canvasRect() const { return uiPlacement(object()).canvasRect(); }

UiPlacement uiPlaceChild(const UiPlacement& parent, const SceneObject& child) {
    UiPlacement out;
    // Without a canvas above, the empty placement is passed down to every descendant.
    if (!parent.canvas) return out;
    out.canvas = parent.canvas;
    out.parentToCanvas = parent.childToCanvas;
    const RectTransform* rt = child.getComponent<RectTransform>();
    out.local = rt ? rt->layoutIn(parent.local) : parent.local;
    Vec3 s = child.transform().localScale();
    float pvx = rt ? rt->pivot.x : 0.5f, pvy = rt ? rt->pivot.y : 0.5f;
    float px = out.local.x + out.local.w * pvx, py = out.local.y + out.local.h * pvy;
    // The offsets keep the pivot point still while the object scales: with px 50 and scale 2 the
    // offset is -50, and 2 * 50 - 50 is 50 again.
    UiMapping own{s.x, s.y, px - s.x * px, py - s.y * py};
    out.childToCanvas = out.parentToCanvas.then(own);
    return out;
}

UiPlacement uiPlacement(const SceneObject& object) {
    // A canvas ends the climb, so whatever lies above it has no effect on the layout below.
    if (Canvas* c = object.getComponent<Canvas>()) {
        UiPlacement out;
        out.canvas = c;
        out.local = c->rootRect();
        return out;
    }
    SceneObject* p = object.parent();
    if (!p) return {};
    return uiPlaceChild(uiPlacement(*p), object);
}

}  // namespace engine
