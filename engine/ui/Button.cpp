/*
 * Registers the button's event and method for data, and dispatches onClick only while the control
 * is active and reacts.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::describe(ClassBuilder<Button>& c) {
    c.base<Control>();
    c.field("onClick", &Button::onClick).method("Click", &Button::Click);
}

bool Button::click() {
    if (!isActiveAndEnabled() || !reacts()) return false;
    onClick.dispatch(object().path(), nullptr);
    return true;
}

}  // namespace engine
