/*
 * Starting stores the target and launches a loop that creates an orange per interval, and each
 * orange gets a flight sequence of its own. The flights share the target centre and read it every
 * frame, so a new target bends the path of oranges already in the air. Stopping ends the spawn
 * loop only. The sound follows through delayed calls made by name, with a flag that lets a restart
 * cancel a pending stop.
 */
#include "game/world/CoinSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void CoinSpawner::describe(engine::ClassBuilder<CoinSpawner>& c) {
    // The spawning property reports whether the loop is running; its setter ignores what it is
    // given, so writing it neither starts nor stops anything.
    c.field("coinToSpawn", &CoinSpawner::coinToSpawn)
        .field("spawnInterval", &CoinSpawner::spawnInterval)
        .field("moveSpeed", &CoinSpawner::moveSpeed)
        .field("arcHeight", &CoinSpawner::arcHeight)
        .field("maxRotationSpeed", &CoinSpawner::maxRotationSpeed)
        .field("spawnRadius", &CoinSpawner::spawnRadius)
        .field("currentRevealTarget", &CoinSpawner::currentRevealTarget)
        .property("spawningCoroutine", &CoinSpawner::isSpawning, [](CoinSpawner&, bool) {})
        .field("targetCenterPosition", &CoinSpawner::targetCenterPosition)
        .field("orangeSound", &CoinSpawner::orangeSound)
        .field("audioSource", &CoinSpawner::audioSource)
        .field("soundOn", &CoinSpawner::soundOn);
    c.method("StartSpawning", &CoinSpawner::StartSpawning)
        .method("StopSpawning", &CoinSpawner::StopSpawning)
        .method("OrangeSound", &CoinSpawner::OrangeSound)
        .method("StopOrangeSound", &CoinSpawner::StopOrangeSound);
}

void CoinSpawner::onStart() { audioSource = getComponent<engine::SoundSource>(); }

void CoinSpawner::StartSpawning(engine::Ref<engine::SceneObject> revealTarget) {
    currentRevealTarget = revealTarget;
    if (revealTarget) {
        auto* r = revealTarget->getComponentInChildren<engine::Renderer>();
        // Oranges aim at the middle of the visible bounds; an object without a renderer is aimed
        // at by its own position.
        targetCenterPosition = r ? r->bounds().center : revealTarget->transform().position();
    }
    // The target was updated above, so a call during spawning redirects the oranges without
    // starting a second loop.
    if (spawningCoroutine.running()) return;
    spawningCoroutine = startSequence(SpawnObjects());
    soundOn = true;
    callLater("OrangeSound", 0.3f);
}

void CoinSpawner::StopSpawning() {
    if (!spawningCoroutine.running()) return;
    stopSequence(spawningCoroutine);
    spawningCoroutine.reset();
    soundOn = false;
    // This delay is longer than the 0.3 before the sound starts, so a stop right after a start
    // still comes after the play call.
    callLater("StopOrangeSound", 0.5f);
}

void CoinSpawner::OrangeSound() {
    if (!audioSource || engine::store().getInt("SoundOn", 1) != 1) return;
    audioSource->setClip(orangeSound);
    audioSource->play();
}

void CoinSpawner::StopOrangeSound() {
    // Spawning that resumed before this delayed call ran has set the flag again, and the sound is
    // left playing.
    if (audioSource && !soundOn) audioSource->stop();
}

engine::Sequence CoinSpawner::SpawnObjects() {
    for (;;) {
        float dx = engine::Random::range(-spawnRadius, spawnRadius);
        float dy = engine::Random::range(-spawnRadius, spawnRadius);
        float dz = engine::Random::range(-spawnRadius, spawnRadius);
        engine::Vec3 at = transform().position() + engine::Vec3{dx, dy, dz};
        if (engine::SceneObject* orange = engine::instantiate(coinToSpawn, at, engine::Quat::identity()))
            startSequence(MoveObjectTowardsTargetWithArc(engine::Ref<engine::SceneObject>(orange)));
        // Waiting after the spawn lets the first orange appear without an interval's delay.
        co_await engine::seconds(spawnInterval);
    }
}

engine::Sequence CoinSpawner::MoveObjectTowardsTargetWithArc(engine::Ref<engine::SceneObject> spawnedObject) {
    if (!spawnedObject) co_return;
    engine::Vec3 start = spawnedObject->transform().position();
    float journeyLength = engine::Vec3::distance(start, targetCenterPosition);
    // A distance of 10 at speed 5 takes 2 seconds. The time is fixed at launch, so a target that
    // moves later changes the path but not the duration.
    float duration = moveSpeed != 0 ? journeyLength / moveSpeed : 0.0f;
    float elapsed = 0;
    float spinX = engine::Random::range(-maxRotationSpeed, maxRotationSpeed);
    float spinY = engine::Random::range(-maxRotationSpeed, maxRotationSpeed);
    float spinZ = engine::Random::range(-maxRotationSpeed, maxRotationSpeed);
    // A flight with no length or no speed has nowhere to go: it arrives at once.
    if (!(duration > 0) || !std::isfinite(duration)) {
        engine::destroy(spawnedObject.get());
        co_return;
    }
    for (;;) {
        engine::SceneObject* orange = spawnedObject.get();
        if (!orange || orange->isMarkedForDestroy() || !currentRevealTarget) co_return;
        float t = elapsed / duration;
        float g = std::clamp(t, 0.0f, 1.0f);
        constexpr float kPi = 3.1415927f;
        engine::Vec3 pos = start + (targetCenterPosition - start) * g;
        // The sine lifts the straight path by nothing at the start, by the full arcHeight at t =
        // 0.5, and by about nothing on arrival.
        pos.y += std::sin(t * kPi) * arcHeight;
        engine::Transform& tr = orange->transform();
        tr.setPosition(pos);
        float dt = engine::Time::delta();
        tr.setLocalRotation(tr.localRotation() * engine::Quat::euler(spinX * dt, spinY * dt, spinZ * dt));
        // The orange is placed at the target before it goes; the check at the top of the loop ends
        // this sequence on the next pass.
        if (t >= 1) engine::destroy(orange);
        elapsed += dt;
        co_await engine::nextFrame();
    }
}

}  // namespace game
