/*
 * Registers a graphic's colour and hit testing; tint is not registered.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::describe(ClassBuilder<Graphic>& c) {
    c.field("color", &Graphic::color).field("hitTest", &Graphic::hitTest);
}

}  // namespace engine
