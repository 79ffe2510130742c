/*
 * Starts analytics when the scene starts and again from each consent answer, denied and restricted
 * included, without passing the answer on; start() can therefore run more than once.
 */
#include "game/rewards/AnalyticsStarter.h"

#include "engine/services/Analytics.h"

namespace game {

void AnalyticsStarter::describe(engine::ClassBuilder<AnalyticsStarter>&) {}

void AnalyticsStarter::onStart() { engine::Analytics::start(); }

void AnalyticsStarter::OnTrackingNotDetermined() { engine::Analytics::start(); }
void AnalyticsStarter::OnTrackingRestricted() { engine::Analytics::start(); }
void AnalyticsStarter::OnTrackingDenied() { engine::Analytics::start(); }
void AnalyticsStarter::OnTrackingAuthorized() { engine::Analytics::start(); }

}  // namespace game
