#pragma once
// The rewarded-video service as the game sees it: started with the application key, asked whether a video is
// available and to show it, and reporting back through broadcasts. Reports are delivered on the main thread at
// the frame's input step, never inside the call that caused them, as a mediation service posts its callbacks.
//
// This header is self-contained (no out-of-line code), so game code can use it in builds without the services
// module: the service is then simply absent.
#include <string>

#include "engine/core/Broadcast.h"
#include "engine/core/Engine.h"

namespace engine {

// The service's records. The game does not read them; they are there so handlers have the usual shape.
struct AdInfo {
    std::string adUnit = "rewarded_video";
    std::string network = "local";
};
struct AdPlacement {
    std::string name = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};
struct AdError {
    int code = 0;
    std::string description;
};

class AdService {
public:
    virtual ~AdService() = default;

    // The key is handed over and kept; it is never written to the log.
    virtual void start(const std::string& appKey) = 0;
    virtual bool started() const = 0;
    virtual void setApplicationPaused(bool paused) = 0;
    virtual bool isRewardedAvailable() const = 0;
    // Later: onShowFailed, or onOpened ... onClosed (with onRewarded before onClosed when the reward was earned).
    virtual void showRewarded() = 0;
    virtual void loadRewarded() = 0;

    Broadcast<> onInitialized;
    Broadcast<const AdInfo&> onOpened;
    Broadcast<const AdPlacement&, const AdInfo&> onRewarded;
    Broadcast<const AdInfo&> onClosed;
    Broadcast<const AdError&, const AdInfo&> onShowFailed;
    Broadcast<const AdPlacement&, const AdInfo&> onClicked;
    Broadcast<const AdInfo&> onAvailable;
    Broadcast<> onUnavailable;
};

// The module that owns the current engine's ad service.
class AdServiceHost : public Module {
public:
    virtual AdService& ads() = 0;
};

// The current engine's ad service, or null when none is installed.
inline AdService* adService() {
    Engine* e = Engine::currentOrNull();
    AdServiceHost* host = e ? e->module<AdServiceHost>() : nullptr;
    return host ? &host->ads() : nullptr;
}

// An application key is 9 lower-case letters or digits.
inline bool isValidAppKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace engine
