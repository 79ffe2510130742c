#pragma once
#include "engine/core/Component.h"
#include "engine/services/TrackingConsent.h"

namespace game {

// Starts the analytics service when its scene starts, and again on any answer to a tracking-consent request.
class AnalyticsStarter : public engine::Component, public engine::TrackingConsentListener {
    MD_COMPONENT(AnalyticsStarter)
public:
    void onStart() override;

    void OnTrackingNotDetermined() override;
    void OnTrackingRestricted() override;
    void OnTrackingDenied() override;
    void OnTrackingAuthorized() override;
};

}  // namespace game
