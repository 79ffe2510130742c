/*
 * Shows rewarded videos and hands out the reward when they close. onEnable subscribes to the ad
 * service; onStart settles the app key, starts the service and collects the sound sources.
 * ShowRewarded then stops sound and time, and the close or failure event restores them. The reward
 * event only sets rewardOn, and the close event passes the reward on to GameManager. A duplicate
 * instance neither subscribes nor starts the service.
 */
#include "game/rewards/adsManager.h"
#include "game/KeepFirst.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/SoundSource.h"
#include "game/play/GameManager.h"

namespace game {

engine::Ref<adsManager> adsManager::Instance;

namespace {

constexpr const char* kKeyVariable = "MERGEDROP_AD_KEY";
constexpr const char* kMask = "*********";

// The environment's key, when it holds one; it overrides the one in scene data.
std::string keyFromEnvironment() {
    const char* v = std::getenv(kKeyVariable);
    return v ? std::string(v) : std::string();
}

}  // namespace

void adsManager::describe(engine::ClassBuilder<adsManager>& c) {
    c.field("audioSources", &adsManager::audioSources)
        .field("rewardOn", &adsManager::rewardOn)
        .staticField("Instance", &adsManager::Instance)
        .property("appKey", &adsManager::maskedKey, &adsManager::setKey)
        .field("videoShowing", &adsManager::videoShowing);
    c.method("ShowRewarded", &adsManager::ShowRewarded).method("LoadRewarded", &adsManager::LoadRewarded);
}

// setKey can still replace this value later, which is why onStart reads the environment again and
// lets a valid key there win.
adsManager::adsManager() { appKey = keyFromEnvironment(); }

// The appKey property reads through this, so a written-out component shows the mask and not the
// key. An empty key stays empty, which keeps "not set" visible.
std::string adsManager::maskedKey() const { return appKey.empty() ? std::string() : std::string(kMask); }

void adsManager::setKey(const std::string& key) {
    if (key == kMask) return;  // a copy of the masked value keeps the real key
    appKey = key;
}

void adsManager::onCreate() {
    duplicate = !keepFirst(Instance, *this);
}

void adsManager::onEnable() {
    if (duplicate || subscribed) return;
    engine::AdService* s = engine::adService();
    // Without a service subscribed stays false, so a later enable tries again.
    if (!s) {
        engine::Log::warningOnce("adsManager.service", "No ad service installed: rewarded videos are off.");
        return;
    }
    // Once for the run: a second subscription would run every report twice.
    subscribed = true;
    s->onInitialized.add(this, &adsManager::SdkInitializationCompletedEvent);
    s->onOpened.add(this, &adsManager::RewardedVideoOnAdOpenedEvent);
    s->onRewarded.add(this, &adsManager::RewardedVideoOnAdRewardedEvent);
    s->onClosed.add(this, &adsManager::RewardedVideoOnAdClosedEvent);
    s->onShowFailed.add(this, &adsManager::RewardedVideoOnAdShowFailedEvent);
    s->onClicked.add(this, &adsManager::RewardedVideoOnAdClickedEvent);
    s->onAvailable.add(this, &adsManager::RewardedVideoOnAdAvailable);
    s->onUnavailable.add(this, &adsManager::RewardedVideoOnAdUnavailable);
}

void adsManager::onStart() {
    if (duplicate) return;
    rewardOn = false;
    std::string env = keyFromEnvironment();
    if (!env.empty()) {
        if (engine::isValidAppKey(env)) appKey = env;
        else engine::Log::warning(std::string(kKeyVariable) + " is not 9 lower-case letters or digits; it is ignored.");
    }
    // The key has to be settled by now, since the service takes it here.
    if (engine::AdService* s = engine::adService()) s->start(appKey);
    engine::keepAlive(&object());

    // The sources live at this moment, in the scene and among the kept-alive objects; never filled again.
    audioSources.clear();
    for (engine::SoundSource* s : engine::findAll<engine::SoundSource>()) audioSources.emplace_back(s);
}

void adsManager::onApplicationPause(bool paused) {
    engine::Log::info(std::string("adsManager: application pause ") + (paused ? "true" : "false"));
    if (engine::AdService* s = engine::adService()) s->setApplicationPaused(paused);
}

void adsManager::ShowRewarded() {
    if (videoShowing) {
        // One video at a time: a second request must not stop (or later restore) time under the first.
        engine::Log::info("rewarded already showing");
        return;
    }
    engine::AdService* s = engine::adService();
    if (!s || !s->isRewardedAvailable()) {
        engine::Log::info("rewarded not ready!!");
        return;
    }
    // All state is set before showRewarded, so that a failure event raised during the call finds
    // videoShowing true; otherwise RestoreAfterVideo would return early and time would stay at 0.
    PauseAllAudio();
    engine::Time::setScale(0);
    videoShowing = true;
    s->showRewarded();
}

void adsManager::LoadRewarded() {
    if (engine::AdService* s = engine::adService()) s->loadRewarded();
}

void adsManager::PauseAllAudio() {
    // A reference whose source is gone gives null and is skipped.
    for (auto& r : audioSources)
        if (engine::SoundSource* s = r.get()) s->pause();
}

void adsManager::UnpauseAllAudio() {
    for (auto& r : audioSources)
        if (engine::SoundSource* s = r.get()) s->resume();
}

void adsManager::RestoreAfterVideo() {
    // A second close or failure event finds the flag false and leaves time and sound alone.
    if (!videoShowing) return;
    videoShowing = false;
    engine::Time::setScale(1);  // exactly 1, whatever it was before the video
    UnpauseAllAudio();
}

void adsManager::GrantPending() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::Log::warning("adsManager: no live GameManager when the video closed; nothing granted.");
        return;
    }
    // Both flags may be set, and then one video grants the revive and the mix.
    if (gm->reviveOn) gm->SetReviveStateOn();
    // Read again: granting the revive may have changed what is live.
    gm = GameManager::instance.get();
    if (gm && gm->mixOn) gm->SetRewardedMix();
}

void adsManager::SdkInitializationCompletedEvent() {}

void adsManager::RewardedVideoOnAdOpenedEvent(const engine::AdInfo&) {}

void adsManager::RewardedVideoOnAdRewardedEvent(const engine::AdPlacement&, const engine::AdInfo&) {
    // Nothing is granted yet: time is still stopped, and the grant waits for the close event.
    rewardOn = true;
}

void adsManager::RewardedVideoOnAdClosedEvent(const engine::AdInfo&) {
    // Time and sound come back first, so the grant runs with the game's clock moving. Closing
    // without a reward ends at the next line; after a grant the flag is cleared, so the next video
    // must earn its own.
    RestoreAfterVideo();
    if (!rewardOn) return;
    GrantPending();
    rewardOn = false;
}

void adsManager::RewardedVideoOnAdShowFailedEvent(const engine::AdError&, const engine::AdInfo&) {
    // A failed show does not wait for a close event to bring time and sound back, and it grants
    // nothing.
    RestoreAfterVideo();
}

void adsManager::RewardedVideoOnAdClickedEvent(const engine::AdPlacement&, const engine::AdInfo&) {}

void adsManager::RewardedVideoOnAdAvailable(const engine::AdInfo&) {}

void adsManager::RewardedVideoOnAdUnavailable() {}

}  // namespace game
