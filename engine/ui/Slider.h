#pragma once
#include "engine/ui/Control.h"

namespace engine {

class RectTransform;

// A value between min and max, set by code or by pressing and dragging along the slider. Every change notifies
// "onValueChanged" (bound calls of one argument get the value) and the listeners added by code. The fill
// rectangle's right anchor and the handle's anchors follow the value.
class Slider : public Control {
    MD_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool wholeNumbers = false;
    bool vertical = false;  // bottom to top; otherwise left to right
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    uint64_t addListener(std::function<void(float)> fn, Object* owner = nullptr) {
        return onValueChanged.add(std::move(fn), owner);
    }
    void removeAllListeners() { onValueChanged.removeAll(); }

    // Sets the value from a point in canvas units over the slider's track (a press or a drag).
    void dragTo(Vec2 canvasPoint);
    void onCreate() override;

private:
    float clampValue(float v) const;
    void apply(float v, bool notify);
    void refreshVisual();
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
