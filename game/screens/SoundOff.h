#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class SoundSource;
}

namespace game {

// An icon-only switch: flips its button's picture and a shared flag, and nothing else.
class SoundOff : public engine::Component {
    MD_COMPONENT(SoundOff)
public:
    engine::Asset<engine::Sprite> soundOffImage;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::SoundSource> sound;  // kept for scene data; not played
    static bool isOn;

    void onStart() override;
    void ButtonClickked();

private:
    engine::Asset<engine::Sprite> soundOnImage;
};

}  // namespace game
