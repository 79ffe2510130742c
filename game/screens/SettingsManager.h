#pragma once
#include <string>

#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Slider;
class Toggle;
}

namespace game {

// The settings screen: push strength, the effects switch and the reset of all progress.
class SettingsManager : public engine::Component {
    MD_COMPONENT(SettingsManager)
public:
    static engine::Broadcast<float> onPushMagnitudeChanged;
    static engine::Broadcast<bool> onSFXValueChanged;
    // Raised after a reset has wiped and flushed the store, before the title loads: objects that live on
    // across loads read their stored state again.
    static engine::Broadcast<> onProgressReset;
    inline static const std::string lastPushMagnitudeKey = "lastPushMagnitude";
    inline static const std::string sfxActiveKey = "sfxActiveKey";
    static constexpr float kSaveDelay = 0.5f;

    void onCreate() override;
    void onStart() override;

    void SliderValueChangedCallback();
    void ToggleCallback(bool sfxActive);
    void ResetProgressButtonCallback();
    void ResetProgressYes();
    void ResetProgressNo();

    bool CanSave() const { return canSave; }

private:
    void LoadData();
    void Initialize();
    void SaveData();
    engine::Sequence StartRoutine();
    float SliderValue() const;
    bool ToggleOn() const;

    engine::Ref<engine::SceneObject> resetProgressPrompt;
    engine::Ref<engine::Slider> pushMagnitudeSlider;
    engine::Ref<engine::Toggle> sfxToggle;
    bool canSave = false;
};

}  // namespace game
