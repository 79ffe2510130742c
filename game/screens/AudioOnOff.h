/*
 * The on/off flags and the broadcast are static, so they can be used without an instance, while
 * buttons, icons and the muted source belong to each one. The off icons are never assigned by the
 * class itself; the on icons are read off the buttons.
 */
#pragma once
#include <string>

#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class SoundSource;
}

namespace game {

// The sound and music switches: their icons, their stored choices, and word to the music player.
class AudioOnOff : public engine::Component {
    MD_COMPONENT(AudioOnOff)
public:
    // Public because the music player reads the same key when it loads its own settings.
    inline static const std::string SoundOnKey = "SoundOn";
    inline static const std::string MusicOnKey = "MusicOn";

    engine::Asset<engine::Sprite> soundOffImage;
    engine::Ref<engine::Button> soundButton;
    engine::Asset<engine::Sprite> musicOffImage;
    engine::Ref<engine::Button> musicButton;
    // May stay unset: the effects channel is still muted then.
    engine::Ref<engine::SoundSource> sounds;
    static bool soundOn;
    static bool musicOn;
    static engine::Broadcast<> onMusicButtonClicked;

    void onCreate() override;

    void SoundButtonClickked();
    void MusicButtonClickked();

private:
    void LoadAudioSettings();
    static void ShowSprite(const engine::Ref<engine::Button>& button, const engine::Asset<engine::Sprite>& sprite);
    static engine::Asset<engine::Sprite> SpriteOf(const engine::Ref<engine::Button>& button);
    void MuteSounds(bool mute);

    engine::Asset<engine::Sprite> soundOnImage;
    engine::Asset<engine::Sprite> musicOnImage;
};

}  // namespace game
