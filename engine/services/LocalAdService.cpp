/*
 * Simulates rewarded videos, with a countdown in place of a real player. Calls change the state at
 * once but queue what the game should hear, and deliver() raises the queued events in order during
 * update(). A video runs from showRewarded() until the countdown, reportClose() or reportFail()
 * ends it. onShowingChanged is the exception to the queue: it is called straight away, so the
 * overlay's owner follows the state without delay.
 */
#include "engine/services/LocalAdService.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

const char* outcomeName(LocalAdService::Outcome o) {
    switch (o) {
        case LocalAdService::Outcome::Reward: return "reward";
        case LocalAdService::Outcome::Close: return "close";
        case LocalAdService::Outcome::Fail: return "fail";
    }
    // Reached only by a value outside the enumeration; it gives the same name as the default
    // outcome.
    return "reward";
}

// A malformed key also turns off a service that was already started. A second start with a good
// key does nothing, so the game is not told twice that it is initialized.
void LocalAdService::start(const std::string& appKey) {
    // The key itself never reaches the log.
    if (!isValidAppKey(appKey)) {
        Log::warning("Ad service: the application key must be 9 lower-case letters or digits; rewarded videos are off.");
        started_ = false;
        return;
    }
    if (started_) return;
    started_ = true;
    // Queued in this order so the game hears of the initialization before the first available
    // video.
    post([this] { onInitialized.raise(); });
    if (settings_.available) post([this] { onAvailable.raise(AdInfo{}); });
}

// Each refusal is queued as a failure report and leaves the state alone. The order decides which
// error is given: a service that has not started answers 510 even if no video is available either.
void LocalAdService::showRewarded() {
    if (!started_) {
        post([this] { onShowFailed.raise(AdError{510, "the ad service has not started"}, AdInfo{}); });
        return;
    }
    if (showing_) {
        post([this] { onShowFailed.raise(AdError{520, "a video is already showing"}, AdInfo{}); });
        return;
    }
    if (!settings_.available) {
        post([this] { onShowFailed.raise(AdError{509, "no video available"}, AdInfo{}); });
        return;
    }
    if (settings_.outcome == Outcome::Fail) {
        post([this] { onShowFailed.raise(AdError{500, "the video failed to show"}, AdInfo{}); });
        return;
    }
    setShowing(true);
    // Cleared for each video, or a reward reported for the last one would suppress this one's.
    rewardReported_ = false;
    remaining_ = settings_.videoSeconds;
    post([this] { onOpened.raise(AdInfo{}); });
}

void LocalAdService::loadRewarded() {
    if (started_ && settings_.available) post([this] { onAvailable.raise(AdInfo{}); });
}

void LocalAdService::applySettings(const Json& ads) {
    if (!ads.is_object()) {
        Log::error("scene settings: ads: expected an object");
        return;
    }
    if (auto it = ads.find("available"); it != ads.end()) {
        // Goes through the setter so that a started service also announces the change; the other
        // two settings are just stored. A new videoSeconds counts from the next video, as the
        // countdown is copied when a video opens.
        if (it->is_boolean()) setAvailable(it->get<bool>());
        else Log::error("scene settings: ads.available: expected true or false, got " + brief(*it));
    }
    if (auto it = ads.find("outcome"); it != ads.end()) {
        std::string o = it->is_string() ? it->get<std::string>() : "";
        if (o == "reward") settings_.outcome = Outcome::Reward;
        else if (o == "close") settings_.outcome = Outcome::Close;
        else if (o == "fail") settings_.outcome = Outcome::Fail;
        else Log::error("scene settings: ads.outcome: expected \"reward\", \"close\" or \"fail\", got " + brief(*it));
    }
    if (auto it = ads.find("videoSeconds"); it != ads.end()) {
        // A value that is not a number becomes -1, which the range test refuses with the same
        // message.
        double s = it->is_number() ? it->get<double>() : -1;
        if (std::isfinite(s) && s > 0 && s <= 600) settings_.videoSeconds = s;
        else Log::error("scene settings: ads.videoSeconds: expected seconds above 0 (at most 600), got " + brief(*it));
    }
    for (auto it = ads.begin(); it != ads.end(); ++it)
        if (it.key() != "available" && it.key() != "outcome" && it.key() != "videoSeconds")
            Log::error("scene settings: ads." + it.key() + ": unknown setting");
}

void LocalAdService::setAvailable(bool available) {
    if (settings_.available == available) return;
    settings_.available = available;
    if (!started_) return;
    if (available) post([this] { onAvailable.raise(AdInfo{}); });
    else post([this] { onUnavailable.raise(); });
}

void LocalAdService::reportReward() {
    // Remembers the reward so that update() does not grant a second one when the video ends.
    if (showing_) rewardReported_ = true;
    post([this] { onRewarded.raise(AdPlacement{}, AdInfo{}); });
}

bool LocalAdService::reportClose() {
    if (!showing_) return false;
    // The state drops before the report is delivered, so a handler of the close can ask for the
    // next video right away.
    setShowing(false);
    remaining_ = 0;
    post([this] { onClosed.raise(AdInfo{}); });
    return true;
}

bool LocalAdService::reportFail(const std::string& why) {
    if (!showing_) return false;
    setShowing(false);
    remaining_ = 0;
    post([this, why] { onShowFailed.raise(AdError{500, why}, AdInfo{}); });
    return true;
}

void LocalAdService::setShowing(bool showing) {
    // Listeners hear real changes only, so a shield is not raised or lowered twice.
    if (showing_ == showing) return;
    showing_ = showing;
    if (onShowingChanged) onShowingChanged(showing);
}

void LocalAdService::update(double unscaledDelta) {
    // A pause stops the countdown but not the delivery below.
    if (showing_ && !paused_) {
        remaining_ -= unscaledDelta;
        // The small tolerance absorbs rounding: subtracting 0.1 fifty times from 5 may leave a
        // tiny remainder instead of 0, which would cost one more frame.
        if (remaining_ <= 1e-9) {
            // Played to the end: the reward (unless already reported) comes before the close.
            if (settings_.outcome == Outcome::Reward && !rewardReported_) reportReward();
            reportClose();
        }
    }
    deliver();
}

void LocalAdService::deliver() {
    // A report may lead to new ones (a handler asking for the next video); those wait for the next frame.
    std::vector<std::function<void()>> now;
    // The swap empties the queue before any handler runs. Handlers may post, and growing the
    // vector being walked would invalidate the loop.
    now.swap(due_);
    for (auto& r : now) r();
}

}  // namespace engine
