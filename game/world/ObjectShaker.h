#pragma once
#include "engine/animation/Curve.h"
#include "engine/core/Component.h"

namespace game {

// Shakes its object around where it started for a set time, following a curve; holds it there otherwise.
class ObjectShaker : public engine::Component {
    MD_COMPONENT(ObjectShaker)
public:
    float shakeDuration = 0.5f;
    float shakeIntensity = 0.1f;
    engine::Curve shakeCurve;

    void onStart() override;
    void onUpdate() override;
    void Shake();

private:
    engine::Vec3 startPosition;
    float shakeTimer = 0;
};

}  // namespace game
