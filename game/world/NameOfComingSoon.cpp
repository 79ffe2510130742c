/*
 * Looks up the NameOfArea object once at start; if it or its text component is absent, nothing is
 * written.
 */
#include "game/world/NameOfComingSoon.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

void NameOfComingSoon::describe(engine::ClassBuilder<NameOfComingSoon>& c) {
    c.field("nameOfArea", &NameOfComingSoon::nameOfArea);
}

void NameOfComingSoon::onStart() {
    if (engine::SceneObject* label = engine::findObject("NameOfArea"))
        if (auto* text = label->getComponent<engine::Text>()) text->setText(nameOfArea);
}

}  // namespace game
