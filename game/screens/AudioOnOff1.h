#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class SoundSource;
}

namespace game {

// The older music switch: lives on across loads and mutes its own music source; stores nothing.
class AudioOnOff1 : public engine::Component {
    MD_COMPONENT(AudioOnOff1)
public:
    engine::Asset<engine::Sprite> musicOffImage;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::SoundSource> bgMusic;
    static bool musicOn;

    void onCreate() override;
    void onStart() override;
    void MusicButtonClickked();

private:
    engine::Asset<engine::Sprite> musicOnImage;
};

}  // namespace game
