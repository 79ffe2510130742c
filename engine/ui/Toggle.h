#pragma once
#include "engine/ui/Control.h"

namespace engine {

// On or off; a click flips it. Every change, by a click or by code, notifies "onValueChanged" (bound calls of
// one argument get the new state) and the listeners added by code.
class Toggle : public Control {
    MD_COMPONENT(Toggle)
public:
    Ref<SceneObject> checkmark;  // shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    uint64_t addListener(std::function<void(bool)> fn, Object* owner = nullptr) {
        return onValueChanged.add(std::move(fn), owner);
    }
    void removeAllListeners() { onValueChanged.removeAll(); }

    bool click();
    void onCreate() override;

private:
    void refreshCheckmark();
    bool on_ = false;
};

}  // namespace engine
