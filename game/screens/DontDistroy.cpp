#include "game/screens/DontDistroy.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/screens/AudioOnOff.h"
#include "game/screens/SettingsManager.h"

namespace game {

engine::Ref<DontDistroy> DontDistroy::Instance;
bool DontDistroy::musicsOn = true;

void DontDistroy::describe(engine::ClassBuilder<DontDistroy>& c) {
    c.field("sounds", &DontDistroy::sounds)
        .staticField("musicsOn", &DontDistroy::musicsOn)
        .staticField("Instance", &DontDistroy::Instance);
    c.method("LoadAudioSettings", &DontDistroy::LoadAudioSettings)
        .method("ReactToMethodCall", &DontDistroy::ReactToMethodCall);
}

void DontDistroy::onCreate() {
    // One player for the whole run: the copy that comes with every new load of its scene goes at once.
    if (Instance && Instance.get() != this) {
        duplicate = true;
        // Silent at once: its source may have started with the object, and it goes only at the end of the frame.
        if (sounds) {
            sounds->stop();
            sounds->setMute(true);
        }
        engine::destroy(&object());
        return;
    }
    Instance = this;
    engine::keepAlive(&object());
}

void DontDistroy::onEnable() {
    if (duplicate) return;
    AudioOnOff::onMusicButtonClicked.add(this, &DontDistroy::ReactToMethodCall);
    SettingsManager::onProgressReset.add(this, &DontDistroy::ProgressResetCallback);
}

void DontDistroy::onDisable() {
    AudioOnOff::onMusicButtonClicked.remove(this, &DontDistroy::ReactToMethodCall);
    SettingsManager::onProgressReset.remove(this, &DontDistroy::ProgressResetCallback);
}

void DontDistroy::onStart() {
    if (duplicate) return;
    engine::store().setInt("modesKey", 1);
    LoadAudioSettings();
}

void DontDistroy::ApplyMute(bool mute) {
    if (sounds) sounds->setMute(mute);
    else engine::Log::warningOnce("DontDistroy.sounds", "DontDistroy: no music source is set.");
}

void DontDistroy::LoadAudioSettings() {
    int v = engine::store().getInt(MusicsOnKey, 1);
    musicsOn = v == 1;
    ApplyMute(!musicsOn);
    // The player lives from the first scene on, also where no sound switch is: the stored sound setting holds
    // for the effects from the start.
    engine::SoundSource::setChannelMuted(engine::SoundChannel::Effects,
                                         engine::store().getInt(AudioOnOff::SoundOnKey, 1) != 1);
}

void DontDistroy::ReactToMethodCall() {
    musicsOn = AudioOnOff::musicOn;
    ApplyMute(!musicsOn);
    engine::store().setInt(MusicsOnKey, musicsOn ? 1 : 0);
}

// After a reset the stored keys are gone: play as a first launch would, in step with the toggle's on icon.
void DontDistroy::ProgressResetCallback() { LoadAudioSettings(); }

}  // namespace game
