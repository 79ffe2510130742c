#pragma once

namespace engine {

// The analytics service's answer to a tracking-consent request, one call per possible answer. The local service
// never asks for consent (it records nothing personal and sends nothing), so it never calls a listener.
class TrackingConsentListener {
public:
    virtual ~TrackingConsentListener() = default;
    virtual void OnTrackingNotDetermined() = 0;
    virtual void OnTrackingRestricted() = 0;
    virtual void OnTrackingDenied() = 0;
    virtual void OnTrackingAuthorized() = 0;
};

}  // namespace engine
