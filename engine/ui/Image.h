#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or, without one, a plain box with optional rounded corners) filling its rectangle.
class Image : public Graphic {
    MD_COMPONENT(Image)
public:
    Asset<Sprite> sprite;
    bool preserveAspect = true;
    float cornerRadius = 0;  // canvas units; plain boxes only

    void setSprite(const Asset<Sprite>& s) { sprite = s; }
    const Asset<Sprite>& getSprite() const { return sprite; }
};

}  // namespace engine
