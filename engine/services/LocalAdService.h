#pragma once
// The rewarded video of the desktop build: a full-screen stand-in that plays for a set time on unscaled time and
// then reports the outcome its settings ask for. The runner's `ads` command drives it by hand.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdService.h"

namespace engine {

class LocalAdService : public AdService {
public:
    enum class Outcome { Reward, Close, Fail };

    struct Settings {
        bool available = true;
        Outcome outcome = Outcome::Reward;  // what a video does when it has played to its end
        double videoSeconds = 5;
    };

    void start(const std::string& appKey) override;
    bool started() const override { return started_; }
    void setApplicationPaused(bool paused) override { paused_ = paused; }
    bool isRewardedAvailable() const override { return started_ && settings_.available && !showing_; }
    void showRewarded() override;
    void loadRewarded() override;

    // Scene settings {"ads": {"available": bool, "outcome": "reward"|"close"|"fail", "videoSeconds": s}}; only
    // the fields given change. Bad values are logged and left as they were.
    void applySettings(const Json& ads);
    const Settings& settings() const { return settings_; }

    // The runner's and the tests' hands on the stand-in.
    void setAvailable(bool available);
    // The player earned the reward (also accepted while no video shows: a late report).
    void reportReward();
    // False when no video is showing.
    bool reportClose();
    bool reportFail(const std::string& why);

    // Counts the video down on unscaled time, then delivers what is due. Called at the frame's input step.
    void update(double unscaledDelta);
    void deliver();

    bool showing() const { return showing_; }
    double remaining() const { return remaining_; }
    bool paused() const { return paused_; }
    bool keyAccepted() const { return started_; }

    // Told when a video starts or stops showing (the overlay's input shield follows it).
    std::function<void(bool showing)> onShowingChanged;

private:
    void post(std::function<void()> report) { due_.push_back(std::move(report)); }
    void setShowing(bool showing);

    Settings settings_;
    bool started_ = false;
    bool paused_ = false;
    bool showing_ = false;
    bool rewardReported_ = false;
    double remaining_ = 0;
    std::vector<std::function<void()>> due_;
};

const char* outcomeName(LocalAdService::Outcome o);

}  // namespace engine
