#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/AdService.h"

namespace engine {
class SoundSource;
}

namespace game {

// The kept-alive wrapper around the ad service: shows an opt-in rewarded video with time and sound stopped, and
// when the video closes after its reward grants what the game has waiting (a revive first, then a mix).
class adsManager : public engine::Component {
    MD_COMPONENT(adsManager)
public:
    static engine::Ref<adsManager> Instance;

    bool rewardOn = false;

    adsManager();

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onApplicationPause(bool paused) override;

    void ShowRewarded();
    void LoadRewarded();

    bool VideoShowing() const { return videoShowing; }

private:
    void PauseAllAudio();
    void UnpauseAllAudio();
    // Time and sound come back once per shown video, whichever report ends it.
    void RestoreAfterVideo();
    void GrantPending();

    void SdkInitializationCompletedEvent();
    void RewardedVideoOnAdOpenedEvent(const engine::AdInfo& info);
    void RewardedVideoOnAdRewardedEvent(const engine::AdPlacement& placement, const engine::AdInfo& info);
    void RewardedVideoOnAdClosedEvent(const engine::AdInfo& info);
    void RewardedVideoOnAdShowFailedEvent(const engine::AdError& error, const engine::AdInfo& info);
    void RewardedVideoOnAdClickedEvent(const engine::AdPlacement& placement, const engine::AdInfo& info);
    void RewardedVideoOnAdAvailable(const engine::AdInfo& info);
    void RewardedVideoOnAdUnavailable();

    // The key as data and dumps see it: masked, so it never shows.
    std::string maskedKey() const;
    void setKey(const std::string& key);

    std::vector<engine::Ref<engine::SoundSource>> audioSources;
    std::string appKey;
    bool videoShowing = false;
    bool duplicate = false;
    bool subscribed = false;
};

}  // namespace game
