/*
 * Plays the engine's sounds through SDL_mixer. Playback calls go first to SilentAudio, which hands
 * out the voice, and then to the mixer channel that sounds it, if there is one. voiceChannel_ and
 * channelVoice_ link the two in both directions, and a link counts only while both agree.
 * Converted samples are cached for each clip. installSdlAudio opens the device before handing it
 * to the module, so a failed open replaces nothing.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 2;  // the device is stereo; clips are mono, copied to both sides
constexpr int kMixChannels = 32;

// The device backend: the silent books, plus each voice on a mixer channel playing the clip's samples.
class SdlAudio : public SilentAudio {
public:
    // Channels are halted before their chunks are freed, and the samples go last, with chunks_. A
    // failed open has already given back the subsystem, so there is nothing to undo then.
    ~SdlAudio() override {
        if (!opened_) return;
        Mix_HaltChannel(-1);
        for (auto& [clip, e] : chunks_)
            if (e.chunk) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) { error = SDL_GetError(); return false; }
        // A fixed format, so the synthesised samples go to the mixer as they are; SDL converts for the hardware.
        if (Mix_OpenAudioDevice(SoundClip::kSampleRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kMixChannels);
        // Voice 0 marks a channel without a voice.
        channelVoice_.assign(kMixChannels, 0);
        opened_ = true;
        return true;
    }

    const char* name() const override { return "sdl"; }

    Voice play(std::shared_ptr<const SoundClip> clip, float volume, bool muted, bool loop) override {
        // The base call takes clip by move, so a second reference is kept for finding its chunk.
        std::shared_ptr<const SoundClip> keep = clip;
        Voice v = SilentAudio::play(std::move(clip), volume, muted, loop);
        if (!v) return 0;
        Mix_Chunk* chunk = chunkFor(keep);
        // From here on a failure still returns the voice: it stays in the books and is merely not
        // heard.
        if (!chunk) return v;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kMixChannels) {
            Log::warningOnce("sdl-audio-channels", std::string("sound: no free mixer channel: ") + Mix_GetError());
            return v;
        }
        // A channel whose sound ran out may still name its old voice; that link is cut before the
        // new voice takes over.
        release(channelVoice_[static_cast<size_t>(ch)]);
        channelVoice_[static_cast<size_t>(ch)] = v;
        voiceChannel_[v] = ch;
        Mix_Volume(ch, level(volume, muted));
        return v;
    }
    void stop(Voice v) override {
        SilentAudio::stop(v);
        // The halt comes before release, which erases the entry channelOf looks up.
        if (int ch = channelOf(v); ch >= 0) Mix_HaltChannel(ch);
        release(v);
    }
    void setPaused(Voice v, bool paused) override {
        SilentAudio::setPaused(v, paused);
        if (int ch = channelOf(v); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }
    void setVolume(Voice v, float volume, bool muted) override {
        SilentAudio::setVolume(v, volume, muted);
        if (int ch = channelOf(v); ch >= 0) Mix_Volume(ch, level(volume, muted));
    }
    void stopAll() override {
        SilentAudio::stopAll();
        Mix_HaltChannel(-1);
        voiceChannel_.clear();
        channelVoice_.assign(kMixChannels, 0);
    }

protected:
    void finished(Voice v) override {
        if (int ch = channelOf(v); ch >= 0) Mix_HaltChannel(ch);
        release(v);
    }

private:
    struct Entry {
        std::shared_ptr<const SoundClip> clip;     // held, so its address is never reused for another clip
        std::shared_ptr<std::vector<int16_t>> pcm;  // the chunk points into it; it lives as long as the chunk
        Mix_Chunk* chunk = nullptr;
    };
    // Muting sets the level to 0 while the channel plays on, so unmuting picks up at the current
    // place. Volume 0.5 gives 64 of 128.
    static int level(float volume, bool muted) {
        return muted ? 0 : static_cast<int>(std::lround(clamp01(volume) * MIX_MAX_VOLUME));
    }
    // Gives -1 when the voice has no channel or the channel has passed to another voice, so an old
    // voice cannot act on someone else's sound.
    int channelOf(Voice v) const {
        auto it = voiceChannel_.find(v);
        if (it == voiceChannel_.end()) return -1;
        return channelVoice_[static_cast<size_t>(it->second)] == v ? it->second : -1;
    }
    void release(Voice v) {
        if (!v) return;
        auto it = voiceChannel_.find(v);
        if (it == voiceChannel_.end()) return;
        if (channelVoice_[static_cast<size_t>(it->second)] == v) channelVoice_[static_cast<size_t>(it->second)] = 0;
        voiceChannel_.erase(it);
    }
    // Converts a clip on first use. A failure is stored as a null chunk, so it is not tried again.
    Mix_Chunk* chunkFor(const std::shared_ptr<const SoundClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Entry e;
        e.clip = clip;
        // The shared_ptr keeps the samples at one address when the Entry is copied into the table;
        // the chunk points at them.
        e.pcm = std::make_shared<std::vector<int16_t>>(clip->toPcm16(kChannels));
        auto bytes = static_cast<Uint32>(e.pcm->size() * sizeof(int16_t));
        e.chunk = bytes ? Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm->data()), bytes) : nullptr;
        if (!e.chunk) Log::warningOnce("sdl-audio-chunk:" + clip->path, "sound: cannot load '" + clip->path + "'");
        // Clips are shared assets that live for the whole run, so the table never outgrows the sounds.
        chunks_[clip.get()] = e;
        return e.chunk;
    }

    std::unordered_map<const SoundClip*, Entry> chunks_;
    std::unordered_map<Voice, int> voiceChannel_;
    std::vector<Voice> channelVoice_;
    bool opened_ = false;
};

}  // namespace

bool installSdlAudio(Engine& engine) {
    auto* module = engine.module<AudioModule>();
    if (!module) return false;
    auto device = std::make_unique<SdlAudio>();
    std::string error;
    if (!device->open(error)) {
        Log::warning("no audio device (" + error + "): the game runs silent");
        return false;
    }
    module->setBackend(std::move(device));
    return true;
}

}  // namespace engine::sdl
