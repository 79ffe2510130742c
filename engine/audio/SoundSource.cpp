/*
 * Drives at most one backend voice per source. play() gets a voice from the audio backend and
 * keeps its handle in voice_, and the setters, pause and resume act on that handle. While voice_
 * is 0 the setters only store their value, which the next play() hands over. The source's own mute
 * and the channel switch held by the engine's audio module combine into one silenced state.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioModule.h"

namespace engine {

const EnumNames& describeEnum(SoundChannel*) {
    static const EnumNames names{{{"Effects", 0}, {"Music", 1}}};
    return names;
}

void SoundSource::setChannelMuted(SoundChannel c, bool muted) {
    Engine* e = Engine::currentOrNull();
    AudioModule* m = e ? e->module<AudioModule>() : nullptr;
    // Without an engine or audio module the request is dropped; an unchanged state skips the walk
    // over the sources.
    if (!m || m->channelMuted(static_cast<int>(c)) == muted) return;
    m->setChannelMuted(static_cast<int>(c), muted);
    // Only existing voices need the push: a later play() asks silenced() itself.
    for (SoundSource* s : findAll<SoundSource>())
        if (s->channel == c) s->applyVolume();
}

bool SoundSource::channelMuted(SoundChannel c) {
    Engine* e = Engine::currentOrNull();
    AudioModule* m = e ? e->module<AudioModule>() : nullptr;
    return m && m->channelMuted(static_cast<int>(c));
}

void SoundSource::applyVolume() {
    if (voice_) audioBackend().setVolume(voice_, volume_, silenced());
}

void SoundSource::describe(ClassBuilder<SoundSource>& c) {
    c.property("clip", &SoundSource::clip, &SoundSource::setClip)
        .property("volume", &SoundSource::volume, &SoundSource::setVolume)
        .property("mute", &SoundSource::mute, &SoundSource::setMute)
        .property("loop", &SoundSource::loop, &SoundSource::setLoop)
        .field("playOnStart", &SoundSource::playOnStart)
        .field("channel", &SoundSource::channel)
        .property("isPlaying", &SoundSource::isPlaying, [](SoundSource&, bool) {})
        .property("isPaused", &SoundSource::isPaused, [](SoundSource&, bool) {})
        .method("Play", &SoundSource::Play)
        .method("Stop", &SoundSource::Stop)
        .method("Pause", &SoundSource::Pause)
        .method("Resume", &SoundSource::Resume)
        .method("IsPlaying", &SoundSource::IsPlaying);
}

// voice_ can stay nonzero after the sound has ended, so the backend is asked as well.
bool SoundSource::sounding() const { return voice_ != 0 && audioBackend().isSounding(voice_); }

void SoundSource::setClip(const Asset<SoundClip>& c) {
    // Setting the same clip again leaves it playing; another one stops the old voice and waits for
    // play().
    if (c.get() != clip_.get()) stop();
    clip_ = c;
}

void SoundSource::setVolume(float v) {
    // NaN and infinities become 0, so infinity gives silence, not full volume.
    volume_ = std::isfinite(v) ? clamp01(v) : 0.0f;
    applyVolume();
}

void SoundSource::setMute(bool m) {
    mute_ = m;
    applyVolume();
}

void SoundSource::setLoop(bool l) {
    loop_ = l;
    if (voice_) audioBackend().setLoop(voice_, loop_);
}

void SoundSource::play() {
    AudioBackend& b = audioBackend();
    if (voice_) b.stop(voice_);
    // Cleared before the clip check, so a source without a clip keeps no stale handle.
    voice_ = 0;
    paused_ = false;
    if (!clip_) return;
    voice_ = b.play(clip_.ptr, volume_, silenced(), loop_);
}

void SoundSource::stop() {
    if (voice_) audioBackend().stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void SoundSource::pause() {
    if (!sounding() || paused_) return;
    paused_ = true;
    audioBackend().setPaused(voice_, true);
}

void SoundSource::resume() {
    if (!paused_) return;
    // Dropped even if the voice is gone, so a later pause() is not refused.
    paused_ = false;
    if (sounding()) audioBackend().setPaused(voice_, false);
}

bool SoundSource::isPlaying() const { return sounding() && !paused_; }

double SoundSource::time() const { return sounding() ? audioBackend().position(voice_) : 0; }

void SoundSource::onEnable() {
    if (playOnStart) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onDestroy() { stop(); }

}  // namespace engine
