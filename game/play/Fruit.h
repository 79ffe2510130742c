#pragma once
#include <string>
#include <vector>

#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/play/GameTypes.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem;
class Body2D;
class Collider2D;
class BoxCollider;
class Hinge2D;
class AnimationController;
struct Sprite;
}  // namespace engine

namespace game {

class AudioManager;

class Children;

// A piece: a small ragdoll held in the claw until dropped, or released at once when made by a merge.
class Fruit final : public engine::Component {
    MD_COMPONENT(Fruit)
public:
    static engine::Broadcast<Fruit*> onFinishMerge;

    static constexpr float kMaxSpeed = 12.5f;
    static constexpr float kClampedSpeed = 10.0f;
    static constexpr float kMaxSpin = 90.0f;
    static constexpr float kMergeGravity = 0.3f;
    static constexpr float kSwellRadius = 20.0f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    FruitType fruitType = FruitType::Unu;
    bool hasCollided = false;
    engine::Ref<engine::ParticleSystem> mergeParticles;
    engine::Ref<AudioManager> playSound;  // the scene's audio manager, when there is one
    std::vector<engine::Ref<engine::Body2D>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Collider2D>> ragdollColliders;
    std::vector<engine::Ref<engine::Hinge2D>> ragdollHingers;
    engine::Ref<engine::AnimationController> animator;
    std::string inthecloud = "y";
    float mass = 1;
    bool canCheckCollision = false;
    engine::Ref<engine::SceneObject> colliderShake;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Body2D> rb;
    engine::SceneObject::ChildMemo boundsLookup;  // the dead-line walk asks for "bounds" every frame

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    bool IsHeld() const { return inthecloud == "y"; }

    // Called by the drop controller.
    void EnablePhysics();
    void StartAnim();
    void MergeAnim();
    void EnablePhisicsMerge();

    FruitType GetFruitType() { return fruitType; }
    bool HasCollided() { return hasCollided; }
    std::string GetSpritePath();

    // Animation events.
    void HalfEnd();
    void EnablePhisicsMergeEnd();
    void PlaySound();
    void EnablePhysicsShhake();
    void ChangeMass();
    void Merge();
    void OnAnimationEnd() {}

    void Reviver();
    void MixBack();

    // The speed and spin limits of a released piece, on its root body.
    static engine::Vec2 LimitVelocity(engine::Vec2 v);
    static float LimitSpin(float degreesPerSecond);

private:
    void ShakeCallback(Children* script);
    void FinishShakeCallback(Fruit* script);
    void GameStateChangedCallback(GameState gameState);
    void MixCallback();
    void Trigger(const char* name);
    engine::Sequence EnableCollisionAfterDelay(float delay);
    engine::Sequence ActivateAndDeactivate();
};

}  // namespace game
