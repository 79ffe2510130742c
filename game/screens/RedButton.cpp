/*
 * Hides its object at start if the stored value is 2, the mark of an earlier dismissal. Other
 * values, including the 0 read for a missing key, leave the object as it is.
 */
#include "game/screens/RedButton.h"

#include "engine/core/Engine.h"

namespace game {

void RedButton::describe(engine::ClassBuilder<RedButton>& c) {
    c.field("redButtonOn", &RedButton::redButtonOn);
    c.method("RedButtonOff", &RedButton::RedButtonOff);
}

void RedButton::onStart() {
    redButtonOn = engine::store().getInt(kKey, 0);
    if (redButtonOn == kDismissed) object().setActive(false);
}

void RedButton::RedButtonOff() {
    redButtonOn = kDismissed;
    object().setActive(false);
    engine::store().setInt(kKey, kDismissed);
}

}  // namespace game
