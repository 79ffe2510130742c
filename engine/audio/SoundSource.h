#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"

namespace engine {

// What a source plays, for the player's two switches: every effect sound follows one, the music the other.
enum class SoundChannel : int { Effects, Music };
const EnumNames& describeEnum(SoundChannel*);

// Plays one clip at a time on its object. Pause holds a playing sound where it is; resume carries on only a
// paused sound (one that was not playing stays silent). Mute silences without stopping, so unmuting picks up
// where the sound has got to.
class SoundSource : public Component {
    MD_COMPONENT(SoundSource)
public:
    bool playOnStart = false;  // plays when the object becomes active
    SoundChannel channel = SoundChannel::Effects;

    // Silences (or frees) every source of a channel, those playing now and those to come, until changed again.
    // Each engine keeps its own; a scene load keeps it.
    static void setChannelMuted(SoundChannel c, bool muted);
    static bool channelMuted(SoundChannel c);

    const Asset<SoundClip>& clip() const { return clip_; }
    void setClip(const Asset<SoundClip>& c);
    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);
    bool loop() const { return loop_; }
    void setLoop(bool l);

    void play();  // from the start, cutting what plays
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;  // sounding and not paused
    bool isPaused() const { return paused_ && sounding(); }
    double time() const;  // seconds into the clip

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool sounding() const;
    bool silenced() const { return mute_ || channelMuted(channel); }
    void applyVolume();
    void Play() { play(); }
    void Stop() { stop(); }
    void Pause() { pause(); }
    void Resume() { resume(); }
    bool IsPlaying() { return isPlaying(); }
    Asset<SoundClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    uint64_t voice_ = 0;
};

}  // namespace engine
