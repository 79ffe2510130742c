#pragma once
// The mixer interface. A backend plays clips on voices; the silent one keeps the books only (what plays, paused,
// muted, how far each has got on real time), and the device backend keeps the same books while it sounds.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/SoundClip.h"

namespace engine {

class AudioBackend {
public:
    using Voice = uint64_t;  // 0: none
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts a clip from its beginning.
    virtual Voice play(std::shared_ptr<const SoundClip> clip, float volume, bool muted, bool loop) = 0;
    virtual void stop(Voice v) = 0;
    virtual void setPaused(Voice v, bool paused) = 0;
    virtual void setVolume(Voice v, float volume, bool muted) = 0;
    virtual void setLoop(Voice v, bool loop) = 0;
    // Started, not stopped and not run to its end (a paused voice still counts).
    virtual bool isSounding(Voice v) const = 0;
    virtual double position(Voice v) const = 0;  // seconds into the clip
    // Real (unscaled) time passing: sound does not follow the game's time scale.
    virtual void update(double seconds) = 0;
    virtual void stopAll() = 0;
};

// Plays nothing, keeps every voice's state so tests and the runner can see what would be heard.
class SilentAudio : public AudioBackend {
public:
    struct VoiceState {
        std::shared_ptr<const SoundClip> clip;
        float volume = 1;
        bool muted = false;
        bool loop = false;
        bool paused = false;
        double position = 0;
    };

    const char* name() const override { return "silent"; }
    Voice play(std::shared_ptr<const SoundClip> clip, float volume, bool muted, bool loop) override;
    void stop(Voice v) override;
    void setPaused(Voice v, bool paused) override;
    void setVolume(Voice v, float volume, bool muted) override;
    void setLoop(Voice v, bool loop) override;
    bool isSounding(Voice v) const override { return voices_.count(v) != 0; }
    double position(Voice v) const override;
    void update(double seconds) override;
    void stopAll() override;

    const std::map<Voice, VoiceState>& voices() const { return voices_; }
    const VoiceState* voice(Voice v) const;
    // Voices that would be heard now: sounding, not paused, not muted, volume above zero.
    int audibleCount() const;

protected:
    // Voices that ran to their end in the last update (the device backend lets their channels go).
    virtual void finished(Voice) {}
    std::map<Voice, VoiceState> voices_;
};

}  // namespace engine
