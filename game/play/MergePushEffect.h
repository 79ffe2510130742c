#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/GameTypes.h"

namespace game {

// Every merge pushes the pieces around the merge point outwards, as strongly as the settings ask.
class MergePushEffect : public engine::Component {
    MD_COMPONENT(MergePushEffect)
public:
    float pushRadius = 1.5f;
    engine::Vec2 minMaxPushMagnitude{0, 0};  // force at setting 0 and at setting 1

    void onCreate() override;
    void onDestroy() override;

    void PushMagnitudeChangedCallback(float newPushMagnitude);
    void MergeProcessedCallback(FruitType fruitType, engine::Vec2 mergePos);
    float PushMagnitude() const { return pushMagnitude; }

private:
    float pushMagnitude = 0;  // no push until the settings have spoken
};

}  // namespace game
