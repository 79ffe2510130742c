#pragma once
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {
class SoundSource;
}

namespace game {

// A named sound with its settings, for scene data that lists sounds by hand.
struct Sound {
    std::string name;
    engine::Asset<engine::SoundClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    engine::Ref<engine::SoundSource> source;

    static void describe(engine::RecordBuilder<Sound>& b);
};

}  // namespace game
