/*
 * Swaps a button's picture and flips a static flag on each click. The "on" sprite is read from the
 * button's image at start, which replaces a value from the scene data.
 */
#include "game/screens/SoundOff.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// Shared by all instances and kept across scene loads; nothing here stores it.
bool SoundOff::isOn = true;

void SoundOff::describe(engine::ClassBuilder<SoundOff>& c) {
    c.field("soundOnImage", &SoundOff::soundOnImage)
        .field("soundOffImage", &SoundOff::soundOffImage)
        .field("button", &SoundOff::button)
        .field("sound", &SoundOff::sound)
        .staticField("isOn", &SoundOff::isOn);
    c.method("ButtonClickked", &SoundOff::ButtonClickked);
}

static engine::Image* imageOf(const engine::Ref<engine::Button>& b) {
    return b ? b->object().getComponent<engine::Image>() : nullptr;
}

void SoundOff::onStart() {
    if (engine::Image* img = imageOf(button)) soundOnImage = img->getSprite();
    else engine::Log::warning("SoundOff on '" + object().path() + "': no button image to switch.");
}

void SoundOff::ButtonClickked() {
    engine::Image* img = imageOf(button);
    // Chosen by the picture showing, not by isOn.
    if (img) img->setSprite(img->getSprite() == soundOnImage ? soundOffImage : soundOnImage);
    isOn = !isOn;
}

}  // namespace game
