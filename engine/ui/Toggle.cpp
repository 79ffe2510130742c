/*
 * Holds an on/off state and keeps the checkmark object's active flag equal to it. Clicks go
 * through `setIsOn`, so they notify just as code does.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::describe(ClassBuilder<Toggle>& c) {
    c.base<Control>();
    c.property("isOn", &Toggle::isOn, &Toggle::setIsOn)
        .field("checkmark", &Toggle::checkmark)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::setIsOn)
        .method("Click", &Toggle::click);
}

void Toggle::onCreate() {
    Control::onCreate();
    refreshCheckmark();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    refreshCheckmark();
}

void Toggle::setIsOn(bool on) {
    // Setting the present state again tells nobody, which also ends the loop when a listener
    // writes the same value back.
    if (on == on_) return;
    on_ = on;
    // While being read from data the state is only recorded: the bound targets may not exist yet.
    refreshCheckmark();
    if (!uiIsLive(*this)) return;
    Json v = on;
    onValueChanged.dispatch(object().path(), &v, on);
}

bool Toggle::click() {
    if (!isActiveAndEnabled() || !reacts()) return false;
    setIsOn(!on_);
    return true;
}

void Toggle::refreshCheckmark() {
    // Changes made before creation leave the checkmark alone; `onCreate` catches up.
    if (!isCreated()) return;
    if (SceneObject* m = checkmark.get())
        if (m->activeSelf() != on_) m->setActive(on_);
}

}  // namespace engine
