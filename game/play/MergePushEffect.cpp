/*
 * Pushes nearby pieces away from each merge point. The settings broadcast sets the strength, the
 * merge broadcast applies it, and pushMagnitude is the state that links the two callbacks.
 */
#include "game/play/MergePushEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/play/Fruit.h"
#include "game/play/MergeManager.h"
#include "game/screens/SettingsManager.h"

namespace game {

void MergePushEffect::describe(engine::ClassBuilder<MergePushEffect>& c) {
    c.field("pushRadius", &MergePushEffect::pushRadius)
        .field("minMaxPushMagnitude", &MergePushEffect::minMaxPushMagnitude)
        .field("pushMagnitude", &MergePushEffect::pushMagnitude);
    c.method("PushMagnitudeChangedCallback", &MergePushEffect::PushMagnitudeChangedCallback);
}

void MergePushEffect::onCreate() {
    SettingsManager::onPushMagnitudeChanged.add(this, &MergePushEffect::PushMagnitudeChangedCallback);
    MergeManager::onMergeProcessed.add(this, &MergePushEffect::MergeProcessedCallback);
}

void MergePushEffect::onDestroy() {
    SettingsManager::onPushMagnitudeChanged.remove(this, &MergePushEffect::PushMagnitudeChangedCallback);
    MergeManager::onMergeProcessed.remove(this, &MergePushEffect::MergeProcessedCallback);
}

void MergePushEffect::PushMagnitudeChangedCallback(float newPushMagnitude) {
    // NaN and infinities count as 0, since clamp would let NaN through into the force.
    float v = std::isfinite(newPushMagnitude) ? std::clamp(newPushMagnitude, 0.0f, 1.0f) : 0.0f;
    // Linear between the limits: with limits 10 and 50, a setting of 0.25 gives 20.
    pushMagnitude = minMaxPushMagnitude.x + v * (minMaxPushMagnitude.y - minMaxPushMagnitude.x);
}

void MergePushEffect::MergeProcessedCallback(FruitType, engine::Vec2 mergePos) {
    std::vector<engine::Collider2D*> hits = engine::Physics2D::overlapCircle(mergePos, pushRadius);
    for (engine::Collider2D* col : hits) {
        if (!col) continue;
        engine::SceneObject& o = col->object();
        // Only objects that carry a Fruit themselves are pushed; other colliders in the circle are
        // passed over.
        if (!o.getComponent<Fruit>()) continue;
        engine::Vec2 d = o.transform().position().xy() - mergePos;
        float len = d.length();
        // A piece right on the merge point has no outward direction, so it gets a zero vector and
        // no push instead of a division by zero.
        d = len > 0.00001f ? d / len : engine::Vec2{};
        auto* body = o.getComponent<engine::Body2D>();
        if (!body) {
            engine::Log::warningOnce("MergePushEffect.body", "MergePushEffect: a piece without a 2D body is not pushed.");
            continue;
        }
        // Distance does not weaken the push inside the radius. An offset of (0.3, 0.4) becomes the
        // direction (0.6, 0.8), and with magnitude 20 the force is (12, 16).
        body->addForce(d * pushMagnitude, engine::ForceMode2D::Force);
    }
}

}  // namespace game
