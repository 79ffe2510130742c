/*
 * A countdown drives the shake: start and Shake() both fill it, and each update uses it up,
 * writing the object's world position every frame even at rest.
 */
#include "game/world/ObjectShaker.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void ObjectShaker::describe(engine::ClassBuilder<ObjectShaker>& c) {
    c.field("shakeDuration", &ObjectShaker::shakeDuration)
        .field("shakeIntensity", &ObjectShaker::shakeIntensity)
        .field("shakeCurve", &ObjectShaker::shakeCurve)
        .field("startPosition", &ObjectShaker::startPosition)
        .field("shakeTimer", &ObjectShaker::shakeTimer);
    c.method("Shake", &ObjectShaker::Shake);
}

void ObjectShaker::onStart() {
    startPosition = transform().position();
    shakeTimer = shakeDuration;
}

void ObjectShaker::Shake() { shakeTimer = shakeDuration; }

void ObjectShaker::onUpdate() {
    if (shakeTimer > 0) {
        engine::Log::info("shakein");
        // A duration of 0 or less has no curve to walk: it shakes at the curve's start.
        float at = shakeDuration > 0 ? 1 - shakeTimer / shakeDuration : 0.0f;
        // With a duration of 0.5, a timer of 0.5 reads the curve at 0 and a timer of 0.1 reads it
        // at 0.8.
        float s = shakeCurve.evaluate(at);
        // The offset is added to the stored start, not the current position, so shakes do not
        // drift.
        transform().setPosition(startPosition + engine::Random::insideUnitSphere() * s * shakeIntensity);
        shakeTimer -= engine::Time::delta();
    } else {
        transform().setPosition(startPosition);
    }
}

}  // namespace game
