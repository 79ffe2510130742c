/*
 * Decides whether a control reacts and pushes the matching tint to its graphic. The tint is stored
 * on the graphic, so a change of state shows only after refreshLook has run.
 */
#include "engine/ui/Control.h"

#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

void Control::describe(ClassBuilder<Control>& c) {
    c.property("interactable", &Control::interactable, &Control::setInteractable)
        .field("targetGraphic", &Control::targetGraphic)
        .field("normalColor", &Control::normalColor)
        .field("pressedColor", &Control::pressedColor)
        .field("disabledColor", &Control::disabledColor)
        .method("SetInteractable", &Control::setInteractable);
}

void Control::setInteractable(bool on) {
    interactable_ = on;
    refreshLook();
}

bool Control::reacts() const {
    if (!interactable_) return false;
    // Starts at the control's own object and climbs to the root. A group that is not interactable
    // ends the search with false; an interactable one with ignoreParents ends it with true, before
    // groups higher up are asked.
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        for (auto* g : o->getComponents<PanelGroup>()) {
            if (!g->interactable) return false;
            if (g->ignoreParents) return true;
        }
    }
    return true;
}

Graphic* Control::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

Image* Control::image() const { return dynamic_cast<Image*>(graphic()); }

Color Control::currentTint() const {
    // Tested before the press, so a control disabled while held shows the disabled colour.
    if (!reacts()) return disabledColor;
    if (pressed()) return pressedColor;
    return normalColor;
}

void Control::refreshLook() {
    if (Graphic* g = graphic()) g->tint = currentTint();
}

}  // namespace engine
