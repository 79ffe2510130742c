#pragma once
#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"

namespace engine {
class SoundSource;
}

namespace game {

// While an object is being revealed, oranges fly from this spawner into it along an arc, spinning, with the
// orange sound. Pure decoration: the wallet is charged by the reveal.
class CoinSpawner : public engine::Component {
    MD_COMPONENT(CoinSpawner)
public:
    engine::Template coinToSpawn;
    float spawnInterval = 1;
    float moveSpeed = 5;
    float arcHeight = 2;
    float maxRotationSpeed = 50;
    float spawnRadius = 1;
    engine::Asset<engine::SoundClip> orangeSound;

    void onStart() override;

    void StartSpawning(engine::Ref<engine::SceneObject> revealTarget);
    void StopSpawning();
    void OrangeSound();
    void StopOrangeSound();

    bool isSpawning() const { return spawningCoroutine.running(); }
    engine::Vec3 TargetCenterPosition() const { return targetCenterPosition; }

private:
    engine::Sequence SpawnObjects();
    engine::Sequence MoveObjectTowardsTargetWithArc(engine::Ref<engine::SceneObject> spawnedObject);

    engine::Ref<engine::SceneObject> currentRevealTarget;
    engine::SequenceHandle spawningCoroutine;
    engine::Vec3 targetCenterPosition;
    engine::Ref<engine::SoundSource> audioSource;
    bool soundOn = false;
};

}  // namespace game
