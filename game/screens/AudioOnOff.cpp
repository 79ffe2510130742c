/*
 * Flips the sound and music switches, stores each choice as 1 or 0 and swaps the button icons to
 * match. On creation the icons found on the buttons are kept as the on icons, then the stored
 * choices are loaded and shown. Sound is muted here directly, on one source and on the whole
 * effects channel. Music is only announced through a broadcast, whose listener reads musicOn.
 */
#include "game/screens/AudioOnOff.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

bool AudioOnOff::soundOn = true;
bool AudioOnOff::musicOn = true;
engine::Broadcast<> AudioOnOff::onMusicButtonClicked;

void AudioOnOff::describe(engine::ClassBuilder<AudioOnOff>& c) {
    c.field("soundOnImage", &AudioOnOff::soundOnImage)
        .field("soundOffImage", &AudioOnOff::soundOffImage)
        .field("soundButton", &AudioOnOff::soundButton)
        .field("musicOnImage", &AudioOnOff::musicOnImage)
        .field("musicOffImage", &AudioOnOff::musicOffImage)
        .field("musicButton", &AudioOnOff::musicButton)
        .field("sounds", &AudioOnOff::sounds)
        .staticField("soundOn", &AudioOnOff::soundOn)
        .staticField("musicOn", &AudioOnOff::musicOn);
    c.method("SoundButtonClickked", &AudioOnOff::SoundButtonClickked)
        .method("MusicButtonClickked", &AudioOnOff::MusicButtonClickked)
        .method("LoadAudioSettings", &AudioOnOff::LoadAudioSettings);
}

engine::Asset<engine::Sprite> AudioOnOff::SpriteOf(const engine::Ref<engine::Button>& button) {
    if (!button) return {};
    auto* img = button->object().getComponent<engine::Image>();
    return img ? img->getSprite() : engine::Asset<engine::Sprite>{};
}

// An unset button or one without an image is passed over silently, so callers need no check of
// their own.
void AudioOnOff::ShowSprite(const engine::Ref<engine::Button>& button, const engine::Asset<engine::Sprite>& sprite) {
    if (!button) return;
    if (auto* img = button->object().getComponent<engine::Image>()) img->setSprite(sprite);
}

void AudioOnOff::MuteSounds(bool mute) {
    if (sounds) sounds->setMute(mute);
    else engine::Log::warningOnce("AudioOnOff.sounds", "AudioOnOff: no sound source to mute is set.");
    // Every other effect follows the switch too: clicks, toasts, whatever source a scene plays them on.
    engine::SoundSource::setChannelMuted(engine::SoundChannel::Effects, mute);
}

void AudioOnOff::onCreate() {
    if (!soundButton || !musicButton)
        engine::Log::error("AudioOnOff on '" + object().path() + "': soundButton or musicButton is not set.");
    // The on icons must be read before LoadAudioSettings, which may put the off icon on a button;
    // read afterwards, the on icon would be lost.
    soundOnImage = SpriteOf(soundButton);
    musicOnImage = SpriteOf(musicButton);
    LoadAudioSettings();
}

void AudioOnOff::LoadAudioSettings() {
    // A missing key reads as 1, so a first launch has sound on. Any stored value other than 1
    // counts as off.
    int s = engine::store().getInt(SoundOnKey, 1);
    soundOn = s == 1;
    ShowSprite(soundButton, soundOn ? soundOnImage : soundOffImage);
    MuteSounds(!soundOn);
    int m = engine::store().getInt(MusicOnKey, 1);
    musicOn = m == 1;
    ShowSprite(musicButton, musicOn ? musicOnImage : musicOffImage);
}

void AudioOnOff::SoundButtonClickked() {
    soundOn = !soundOn;
    ShowSprite(soundButton, soundOn ? soundOnImage : soundOffImage);
    MuteSounds(!soundOn);
    engine::store().setInt(SoundOnKey, soundOn ? 1 : 0);
}

void AudioOnOff::MusicButtonClickked() {
    musicOn = !musicOn;
    ShowSprite(musicButton, musicOn ? musicOnImage : musicOffImage);
    engine::store().setInt(MusicOnKey, musicOn ? 1 : 0);
    // Raised last because the listener takes its mute state from musicOn, which must already hold
    // the new value.
    onMusicButtonClicked.raise();
}

}  // namespace game
