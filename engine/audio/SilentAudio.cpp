/*
 * Keeps the state of each playing voice in a map keyed by its id. Being in the map is what counts
 * as sounding, so stopping or running out erases the entry, and calls with an old id have no
 * effect.
 */
#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

namespace {
AudioBackend::Voice nextVoiceId() {
    // Unique across backends, so a voice of a replaced backend is never mistaken for a new one.
    static AudioBackend::Voice next = 0;
    // Incremented before use, so the first id is 1 and 0 stays free for "none".
    return ++next;
}
}  // namespace

AudioBackend::Voice SilentAudio::play(std::shared_ptr<const SoundClip> clip, float volume, bool muted, bool loop) {
    // A missing or empty clip starts no voice, and the caller gets 0.
    if (!clip || clip->sampleCount() == 0) return 0;
    Voice v = nextVoiceId();
    VoiceState s;
    s.clip = std::move(clip);
    s.volume = volume;
    s.muted = muted;
    s.loop = loop;
    voices_[v] = std::move(s);
    return v;
}

void SilentAudio::stop(Voice v) { voices_.erase(v); }

void SilentAudio::setPaused(Voice v, bool paused) {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = paused;
}

void SilentAudio::setVolume(Voice v, float volume, bool muted) {
    if (auto it = voices_.find(v); it != voices_.end()) {
        it->second.volume = volume;
        it->second.muted = muted;
    }
}

void SilentAudio::setLoop(Voice v, bool loop) {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.loop = loop;
}

double SilentAudio::position(Voice v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second.position;
}

const SilentAudio::VoiceState* SilentAudio::voice(Voice v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

int SilentAudio::audibleCount() const {
    int n = 0;
    for (auto& [v, s] : voices_) n += (!s.paused && !s.muted && s.volume > 0) ? 1 : 0;
    return n;
}

void SilentAudio::update(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0)) return;
    // Ended voices are collected first, since erasing inside the range loop would invalidate its
    // iterator.
    std::vector<Voice> ended;
    for (auto& [v, s] : voices_) {
        if (s.paused) continue;
        double len = s.clip->length();
        s.position += seconds;
        if (s.position >= len) {
            // Keeps the overshoot: position 2.5 in a one-second loop becomes 0.5.
            if (s.loop && len > 0) s.position = std::fmod(s.position, len);
            else ended.push_back(v);
        }
    }
    for (Voice v : ended) {
        voices_.erase(v);
        // Called after the erase, so isSounding(v) is already false.
        finished(v);
    }
}

void SilentAudio::stopAll() { voices_.clear(); }

}  // namespace engine
