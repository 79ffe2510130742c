#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

// What buttons, toggles and sliders share: whether they react, and the tint that shows it on their graphic.
class Control : public Component {
    MD_COMPONENT(Control)
public:
    Ref<Graphic> targetGraphic;  // absent: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Also false while a panel group above has switched interaction off.
    bool reacts() const;

    bool pressed() const { return pressCount_ > 0; }
    void pressBegan() { ++pressCount_; refreshLook(); }
    void pressEnded() { if (pressCount_ > 0) --pressCount_; refreshLook(); }

    Graphic* graphic() const;
    // The graphic as an image (a button's picture), or null when it is not one.
    Image* image() const;
    Color currentTint() const;
    void refreshLook();

    void onCreate() override { refreshLook(); }
    void onDisable() override { pressCount_ = 0; refreshLook(); }

protected:
    bool interactable_ = true;
    int pressCount_ = 0;
};

}  // namespace engine
