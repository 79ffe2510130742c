#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::describe(ClassBuilder<Slider>& c) {
    c.base<Control>();
    // Range before value: the value is clamped to the range in force when it is set.
    c.property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("value", &Slider::value, &Slider::setValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("vertical", &Slider::vertical)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::setValue);
}

void Slider::onCreate() {
    Control::onCreate();
    value_ = clampValue(value_);  // data may name the whole-number switch after the value
    refreshVisual();
}

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::apply(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    refreshVisual();
    // While being read from data nothing is told: the bound targets may not exist yet.
    if (notify && uiIsLive(*this)) {
        Json j = v;
        onValueChanged.dispatch(object().path(), &j, v);
    }
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::setMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    apply(value_, true);
    refreshVisual();
}

void Slider::setMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    apply(value_, true);
    refreshVisual();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * clamp01(t)); }

void Slider::dragTo(Vec2 p) {
    // The track is the fill's parent when there is one (the fill area), else the slider itself.
    const SceneObject* track = &object();
    if (RectTransform* f = fillRect.get())
        if (SceneObject* parent = f->object().parent()) track = parent;
    UiRect r = uiPlacement(*track).canvasRect();
    float t = vertical ? (r.h > 0 ? (p.y - r.y) / r.h : 0) : (r.w > 0 ? (p.x - r.x) / r.w : 0);
    setNormalizedValue(t);
}

void Slider::refreshVisual() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        if (vertical) { f->anchorMin.y = 0; f->anchorMax.y = t; }
        else { f->anchorMin.x = 0; f->anchorMax.x = t; }
    }
    if (RectTransform* h = handleRect.get()) {
        if (vertical) h->anchorMin.y = h->anchorMax.y = t;
        else h->anchorMin.x = h->anchorMax.x = t;
    }
}

}  // namespace engine
