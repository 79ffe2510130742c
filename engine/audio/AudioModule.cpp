/*
 * Ties the mixer backend to the engine's frame and shutdown, and lets sound code reach a mixer
 * whether or not the module is installed.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/SoundSource.h"

namespace engine {

AudioModule::AudioModule(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentAudio>()) {}
AudioModule::~AudioModule() = default;

// A null is ignored so that backend_, dereferenced without a check elsewhere, stays set.
void AudioModule::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    if (backend_) backend_->stopAll();
    backend_ = std::move(backend);
}

void AudioModule::endOfFrame() { backend_->update(engine_.clock().unscaledDelta); }

void AudioModule::shutdown() { backend_->stopAll(); }

AudioBackend& audioBackend() {
    if (Engine* e = Engine::currentOrNull())
        if (auto* m = e->module<AudioModule>()) return m->backend();
    static SilentAudio standIn;
    return standIn;
}

void registerAudioComponents() { ClassRegistry::add<SoundSource>("SoundSource"); }

void installAudio(Engine& engine) { engine.addModule(std::make_unique<AudioModule>(engine)); }

}  // namespace engine
