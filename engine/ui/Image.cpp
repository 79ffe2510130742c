/*
 * Registers the image's own fields on top of those described by Graphic.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::describe(ClassBuilder<Image>& c) {
    c.base<Graphic>();
    c.field("sprite", &Image::sprite).field("preserveAspect", &Image::preserveAspect).field("cornerRadius", &Image::cornerRadius);
}

}  // namespace engine
