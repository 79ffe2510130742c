/*
 * Toggles the mute of one music source and swaps the button's icon, on an object kept alive across
 * scene loads. The on icon is read off the button at start, so the button must be showing it then.
 * The state lives only in a static flag.
 */
#include "game/screens/AudioOnOff1.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

bool AudioOnOff1::musicOn = true;

void AudioOnOff1::describe(engine::ClassBuilder<AudioOnOff1>& c) {
    c.field("musicOnImage", &AudioOnOff1::musicOnImage)
        .field("musicOffImage", &AudioOnOff1::musicOffImage)
        .field("musicButton", &AudioOnOff1::musicButton)
        .field("bgMusic", &AudioOnOff1::bgMusic)
        .staticField("musicOn", &AudioOnOff1::musicOn);
    c.method("MusicButtonClickked", &AudioOnOff1::MusicButtonClickked);
}

// Gives null both for an unset button and for one without an image, so one check at the caller
// covers both.
static engine::Image* imageOf(const engine::Ref<engine::Button>& b) {
    return b ? b->object().getComponent<engine::Image>() : nullptr;
}

void AudioOnOff1::onCreate() { engine::keepAlive(&object()); }

void AudioOnOff1::onStart() {
    if (engine::Image* img = imageOf(musicButton)) musicOnImage = img->getSprite();
}

void AudioOnOff1::MusicButtonClickked() {
    engine::Log::info("jdbvdvg");
    musicOn = !musicOn;
    if (engine::Image* img = imageOf(musicButton)) img->setSprite(musicOn ? musicOnImage : musicOffImage);
    if (bgMusic) bgMusic->setMute(!musicOn);
}

}  // namespace game
