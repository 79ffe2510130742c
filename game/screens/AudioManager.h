#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/GameTypes.h"

namespace engine {
class SoundSource;
}

namespace game {

// The effects player: one source plays a random merge sound per merge and the drop sound per drop.
class AudioManager : public engine::Component {
    MD_COMPONENT(AudioManager)
public:
    void onCreate() override;
    void onDestroy() override;

    void PlayMergeSound();
    void PlayDropSound();

private:
    void MergeProcessedCallback(FruitType fruitType, engine::Vec2 position);
    void DropCallback();
    void SFXValueChangedCallback(bool sfxActive);
    void PlayClip(const engine::Asset<engine::SoundClip>& clip);

    engine::Ref<engine::SoundSource> mergeSource;
    std::vector<engine::Asset<engine::SoundClip>> mergeClips;
    engine::Asset<engine::SoundClip> dropSound;
};

}  // namespace game
