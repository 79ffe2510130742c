/*
 * Loads the push slider and the effects toggle from the store, broadcasts their values and writes
 * later changes back. Loading happens in onCreate and the first broadcast in onStart. The canSave
 * flag holds back writes until a delay after start has passed. A confirmed reset wipes the store,
 * tells the listeners and loads scene 0.
 */
#include "game/screens/SettingsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace game {

engine::Broadcast<float> SettingsManager::onPushMagnitudeChanged;
engine::Broadcast<bool> SettingsManager::onSFXValueChanged;
engine::Broadcast<> SettingsManager::onProgressReset;

void SettingsManager::describe(engine::ClassBuilder<SettingsManager>& c) {
    c.field("resetProgressPrompt", &SettingsManager::resetProgressPrompt)
        .field("pushMagnitudeSlider", &SettingsManager::pushMagnitudeSlider)
        .field("sfxToggle", &SettingsManager::sfxToggle)
        .field("canSave", &SettingsManager::canSave);
    c.method("SliderValueChangedCallback", &SettingsManager::SliderValueChangedCallback)
        .method("ToggleCallback", &SettingsManager::ToggleCallback)
        .method("ResetProgressButtonCallback", &SettingsManager::ResetProgressButtonCallback)
        .method("ResetProgressYes", &SettingsManager::ResetProgressYes)
        .method("ResetProgressNo", &SettingsManager::ResetProgressNo)
        .method("LoadData", &SettingsManager::LoadData)
        .method("Initialize", &SettingsManager::Initialize)
        .method("SaveData", &SettingsManager::SaveData);
}

void SettingsManager::onCreate() {
    // Has to come before LoadData, whose changes to the controls may call back into SaveData.
    canSave = false;
    LoadData();
}

void SettingsManager::onStart() { startSequence(StartRoutine()); }

// An unset slider reads as 0, the same value LoadData uses for a missing key.
float SettingsManager::SliderValue() const { return pushMagnitudeSlider ? pushMagnitudeSlider->value() : 0.0f; }
bool SettingsManager::ToggleOn() const { return sfxToggle && sfxToggle->isOn(); }

void SettingsManager::LoadData() {
    if (!pushMagnitudeSlider || !sfxToggle)
        engine::Log::error("SettingsManager on '" + object().path() +
                           "': pushMagnitudeSlider or sfxToggle is not set; that control is left out.");
    // Setting the controls may notify their listeners; nothing is stored yet since canSave is false.
    if (pushMagnitudeSlider) pushMagnitudeSlider->setValue(engine::store().getFloat(lastPushMagnitudeKey, 0.0f));
    bool on = engine::store().getInt(sfxActiveKey, 0) == 1;
    if (sfxToggle) sfxToggle->setIsOn(on);
    engine::Log::info(on ? "true" : "false");
}

// Raises the broadcasts directly instead of going through the control callbacks, so nothing is
// saved on this path.
void SettingsManager::Initialize() {
    onPushMagnitudeChanged.raise(SliderValue());
    onSFXValueChanged.raise(ToggleOn());
}

engine::Sequence SettingsManager::StartRoutine() {
    Initialize();
    // A change made during this wait is broadcast but not stored. It reaches the store with the
    // next change after the wait, since SaveData writes the current values of both controls.
    co_await engine::seconds(kSaveDelay);
    canSave = true;
}

void SettingsManager::SaveData() {
    if (!canSave) return;
    engine::store().setFloat(lastPushMagnitudeKey, SliderValue());
    int v = ToggleOn() ? 1 : 0;
    engine::Log::info("Sfx value : " + std::to_string(v));
    engine::store().setInt(sfxActiveKey, v);
}

void SettingsManager::SliderValueChangedCallback() {
    onPushMagnitudeChanged.raise(SliderValue());
    SaveData();
}

// The broadcast carries the argument while SaveData reads the toggle itself, so the toggle must
// already hold the new state when this runs.
void SettingsManager::ToggleCallback(bool sfxActive) {
    onSFXValueChanged.raise(sfxActive);
    SaveData();
}

void SettingsManager::ResetProgressButtonCallback() {
    if (resetProgressPrompt) resetProgressPrompt->setActive(true);
    else engine::Log::error("SettingsManager: resetProgressPrompt is not set; no prompt to show.");
}

void SettingsManager::ResetProgressNo() {
    if (resetProgressPrompt) resetProgressPrompt->setActive(false);
    else engine::Log::error("SettingsManager: resetProgressPrompt is not set; no prompt to hide.");
}

void SettingsManager::ResetProgressYes() {
    engine::KeyValueStore& s = engine::store();
    // Removes every key, not just the two settings here: the sound and music choices, the stored
    // mode and the dismissed badge go too.
    s.deleteAll();
    // At once on disk: a kill right after the reset must not bring the old progress back.
    s.writeNow();
    // Must follow the deletion: the music player answers by reloading its settings, and with the
    // keys gone both music and effects default to on.
    onProgressReset.raise();
    engine::Scenes::load(0);
}

}  // namespace game
