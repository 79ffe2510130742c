#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SoundSource;
}

namespace game {

// The background music player. Its object lives on across scene loads; only the first one stays.
class DontDistroy : public engine::Component {
    MD_COMPONENT(DontDistroy)
public:
    inline static const std::string MusicsOnKey = "MusicsOn";
    static engine::Ref<DontDistroy> Instance;

    engine::Ref<engine::SoundSource> sounds;
    static bool musicsOn;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    bool IsDuplicate() const { return duplicate; }

private:
    void LoadAudioSettings();
    void ReactToMethodCall();
    void ProgressResetCallback();
    void ApplyMute(bool mute);

    bool duplicate = false;
};

}  // namespace game
