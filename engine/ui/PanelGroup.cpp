/*
 * Registers the group's settings for data; SetAlpha goes through the setter, which clamps to the
 * range 0 to 1.
 */
#include "engine/ui/PanelGroup.h"

namespace engine {

void PanelGroup::describe(ClassBuilder<PanelGroup>& c) {
    c.field("alpha", &PanelGroup::alpha)
        .field("takesHits", &PanelGroup::takesHits)
        .field("interactable", &PanelGroup::interactable)
        .field("ignoreParents", &PanelGroup::ignoreParents)
        .method("SetAlpha", &PanelGroup::setAlpha);
}

}  // namespace engine
