/*
 * Lists the record's fields by name for the engine's reflection and has no playback code of its
 * own.
 */
#include "game/screens/Sound.h"

#include "engine/audio/SoundSource.h"

namespace game {

void Sound::describe(engine::RecordBuilder<Sound>& b) {
    b.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("loop", &Sound::loop)
        .field("mute", &Sound::mute)
        .field("source", &Sound::source);
}

}  // namespace game
