#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

// Owns the mixer backend (silent unless the window installs the device one) and moves it on by real time.
class AudioModule : public Module {
public:
    explicit AudioModule(Engine& engine);
    ~AudioModule() override;

    AudioBackend& backend() { return *backend_; }
    // The silent books, when the backend keeps them (both backends do).
    SilentAudio* books() { return dynamic_cast<SilentAudio*>(backend_.get()); }
    // Replaces the backend; what was playing on the old one stops.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // Mutes by sound channel (SoundSource::channel), kept across scene loads.
    bool channelMuted(int channel) const { return channel >= 0 && channel < 2 && channelMuted_[channel]; }
    void setChannelMuted(int channel, bool muted) {
        if (channel >= 0 && channel < 2) channelMuted_[channel] = muted;
    }

    void endOfFrame() override;
    void shutdown() override;

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool channelMuted_[2] = {false, false};
};

// The current engine's mixer; a silent stand-in when no audio module is installed.
AudioBackend& audioBackend();

}  // namespace engine
