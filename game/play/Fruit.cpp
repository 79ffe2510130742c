/*
 * Carries a piece through being held in the claw, falling free and settling after a merge. The
 * callbacks branch on inthecloud through IsHeld: while it is "y", onUpdate pins the piece to
 * FruitManager::cloudxPos, and once EnablePhysics or a merge sets "n", onUpdate limits speed and
 * spin instead. Static broadcasts link the pieces: Children::onMerge puts released ones into low
 * gravity, and onFinishMerge, raised by HalfEnd, ends that. Revive and mix events replay the
 * animation of a held piece, or briefly swell the box collider of a released one.
 */
#include "game/play/Fruit.h"

#include <cmath>

#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Hinge2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/Children.h"
#include "game/play/FruitManager.h"
#include "game/play/GameManager.h"
#include "game/screens/AudioManager.h"

namespace game {

engine::Broadcast<Fruit*> Fruit::onFinishMerge;

void Fruit::describe(engine::ClassBuilder<Fruit>& c) {
    c.field("spriteRenderer", &Fruit::spriteRenderer)
        .field("fruitType", &Fruit::fruitType)
        .field("hasCollided", &Fruit::hasCollided)
        .field("mergeParticles", &Fruit::mergeParticles)
        .field("playSound", &Fruit::playSound)
        .field("ragdollRigidbodies", &Fruit::ragdollRigidbodies)
        .field("ragdollColliders", &Fruit::ragdollColliders)
        .field("ragdollHingers", &Fruit::ragdollHingers)
        .field("animator", &Fruit::animator)
        .field("inthecloud", &Fruit::inthecloud)
        .field("mass", &Fruit::mass)
        .field("canCheckCollision", &Fruit::canCheckCollision)
        .field("colliderShake", &Fruit::colliderShake)
        .field("boxCollider", &Fruit::boxCollider)
        .field("rb", &Fruit::rb);
    // Reviver and MixBack are also named as strings in callLater, so a rename has to change both
    // places. GetSpritePath is registered under the shorter name "GetSprite".
    c.method("EnablePhysics", &Fruit::EnablePhysics)
        .method("StartAnim", &Fruit::StartAnim)
        .method("MergeAnim", &Fruit::MergeAnim)
        .method("EnablePhisicsMerge", &Fruit::EnablePhisicsMerge)
        .method("GetFruitType", &Fruit::GetFruitType)
        .method("HasCollided", &Fruit::HasCollided)
        .method("GetSprite", &Fruit::GetSpritePath)
        .method("HalfEnd", &Fruit::HalfEnd)
        .method("EnablePhisicsMergeEnd", &Fruit::EnablePhisicsMergeEnd)
        .method("PlaySound", &Fruit::PlaySound)
        .method("EnablePhysicsShhake", &Fruit::EnablePhysicsShhake)
        .method("ChangeMass", &Fruit::ChangeMass)
        .method("Merge", &Fruit::Merge)
        .method("OnAnimationEnd", &Fruit::OnAnimationEnd)
        .method("Reviver", &Fruit::Reviver)
        .method("MixBack", &Fruit::MixBack);
}

void Fruit::onCreate() {
    engine::SceneObject& root = object();
    rb = root.getComponent<engine::Body2D>();
    animator = root.getComponent<engine::AnimationController>();
    ragdollRigidbodies.clear();
    ragdollColliders.clear();
    ragdollHingers.clear();
    for (auto* b : root.getComponentsInChildren<engine::Body2D>()) ragdollRigidbodies.emplace_back(b);
    for (auto* c : root.getComponentsInChildren<engine::Collider2D>()) ragdollColliders.emplace_back(c);
    for (auto* h : root.getComponentsInChildren<engine::Hinge2D>()) ragdollHingers.emplace_back(h);
    // The root body's mass is kept because FinishShakeCallback later writes it to the ragdoll's
    // bodies. Without a root body the field keeps its value, 1 by default.
    if (engine::Body2D* body = rb.get()) mass = body->mass();
    else engine::Log::warning("Piece '" + root.name() + "' has no 2D body on its root; it is not limited.");

    Children::onMerge.add(this, &Fruit::ShakeCallback);
    onFinishMerge.add(this, &Fruit::FinishShakeCallback);
    GameManager::onGameStateChanged.add(this, &Fruit::GameStateChangedCallback);
    GameManager::onMix.add(this, &Fruit::MixCallback);
}

// The broadcasts are static and outlive a piece, so each add in onCreate needs its matching remove
// here; otherwise a later raise would still target the destroyed piece.
void Fruit::onDestroy() {
    Children::onMerge.remove(this, &Fruit::ShakeCallback);
    onFinishMerge.remove(this, &Fruit::FinishShakeCallback);
    GameManager::onGameStateChanged.remove(this, &Fruit::GameStateChangedCallback);
    GameManager::onMix.remove(this, &Fruit::MixCallback);
}

// For the first 0.2 seconds ChangeMass leaves hasCollided alone, because canCheckCollision is
// still false.
void Fruit::onStart() {
    boxCollider = object().getComponent<engine::BoxCollider>();
    startSequence(EnableCollisionAfterDelay(0.2f));
}

engine::Sequence Fruit::EnableCollisionAfterDelay(float delay) {
    co_await engine::seconds(delay);
    canCheckCollision = true;
}

// Keeps the direction and shortens the length: (12, 9) has speed 15, above 12.5, and becomes (8,
// 6) with speed 10, while speed 12 passes unchanged. The division cannot meet zero, since it runs
// only above the limit.
engine::Vec2 Fruit::LimitVelocity(engine::Vec2 v) {
    float speed = v.length();
    if (speed > kMaxSpeed) return v / speed * kClampedSpeed;
    return v;
}

// Keeps the sign of the spin: -120 becomes -90, and 60 stays 60.
float Fruit::LimitSpin(float w) {
    if (std::fabs(w) > kMaxSpin) return w < 0 ? -kMaxSpin : kMaxSpin;
    return w;
}

void Fruit::onUpdate() {
    if (IsHeld()) {
        // Rewritten on each update while held, so anything else that moves the piece is overridden
        // until inthecloud changes.
        transform().setPosition({FruitManager::cloudxPos.x, FruitManager::cloudxPos.y, 0});
        return;
    }
    engine::Body2D* body = rb.get();
    if (!body) return;
    engine::Vec2 v = body->velocity();
    engine::Vec2 limited = LimitVelocity(v);
    if (!(limited == v)) body->setVelocity(limited);
    float w = body->angularVelocity();
    float lw = LimitSpin(w);
    if (lw != w) body->setAngularVelocity(lw);
}

void Fruit::Trigger(const char* name) {
    engine::AnimationController* a = animator.get();
    if (!a) {
        engine::Log::warningOnce("Fruit.animator." + object().name(),
                                 "Piece '" + object().name() + "' has no animation controller: \"" + name +
                                     "\" is skipped.");
        return;
    }
    a->SetTrigger(name);
}

// Drops a held piece. Clearing the held mark stops onUpdate from pulling it back to the claw; the
// bodies then become dynamic under normal gravity and the colliders start to count.
void Fruit::EnablePhysics() {
    inthecloud = "n";
    for (auto& b : ragdollRigidbodies)
        if (engine::Body2D* body = b.get()) {
            body->setGravityScale(1);
            body->setBodyType(engine::BodyType2D::Dynamic);
        }
    for (auto& c : ragdollColliders)
        if (engine::Collider2D* col = c.get()) col->setEnabled(true);
}

void Fruit::StartAnim() { Trigger("StartTrigger"); }

void Fruit::MergeAnim() {
    if (engine::ParticleSystem* p = mergeParticles.get()) p->Play();
    inthecloud = "n";
    // A merge result counts as collided from birth, without waiting for ChangeMass.
    hasCollided = true;
    Trigger("MergeTrigger");
}

// Follows MergeAnim on a merge result. It turns on gravity, colliders and colliderShake but leaves
// the body type as it is; HalfEnd sets the bodies to Dynamic and switches colliderShake off again.
void Fruit::EnablePhisicsMerge() {
    if (engine::SceneObject* shake = colliderShake.get()) shake->setActive(true);
    else engine::Log::warningOnce("Fruit.colliderShake." + object().name(),
                                  "Piece '" + object().name() + "' has no colliderShake.");
    inthecloud = "n";
    for (auto& b : ragdollRigidbodies)
        if (engine::Body2D* body = b.get()) body->setGravityScale(1);
    for (auto& c : ragdollColliders)
        if (engine::Collider2D* col = c.get()) col->setEnabled(true);
}

void Fruit::EnablePhisicsMergeEnd() {
    if (engine::SceneObject* shake = colliderShake.get()) shake->setActive(false);
}

void Fruit::HalfEnd() {
    EnablePhisicsMergeEnd();
    if (!IsHeld()) {
        for (auto& b : ragdollRigidbodies)
            if (engine::Body2D* body = b.get()) {
                body->setGravityScale(1);
                body->setBodyType(engine::BodyType2D::Dynamic);
            }
    }
    // Raised even for a held piece. The subscribed pieces, this one included, answer in
    // FinishShakeCallback.
    onFinishMerge.raise(this);
}

// While a merge plays, released pieces fall at 0.3 of normal gravity and ChangeMass cannot mark
// them as collided. FinishShakeCallback undoes both.
void Fruit::ShakeCallback(Children*) {
    if (IsHeld()) return;
    canCheckCollision = false;
    for (auto& b : ragdollRigidbodies)
        if (engine::Body2D* body = b.get()) body->setGravityScale(kMergeGravity);
}

void Fruit::FinishShakeCallback(Fruit*) {
    if (IsHeld()) return;
    canCheckCollision = true;
    for (auto& b : ragdollRigidbodies)
        if (engine::Body2D* body = b.get()) {
            body->setMass(mass);
            body->setGravityScale(1);
        }
}

void Fruit::GameStateChangedCallback(GameState gameState) {
    if (gameState == GameState::Gameover) {
        if (IsHeld()) Trigger("DissapearTrigger");
    } else if (gameState == GameState::Revive) {
        Reviver();
        if (IsHeld()) Trigger("StartTrigger");
    }
}

// A released piece gets the short swelling of its box collider, if onStart found one. A held piece
// disappears and gets its start trigger 0.2 seconds later through MixBack.
void Fruit::Reviver() {
    if (!IsHeld()) {
        if (boxCollider) startSequence(ActivateAndDeactivate());
        return;
    }
    Trigger("DissapearTrigger");
    callLater("MixBack", 0.2f);
}

void Fruit::MixBack() { Trigger("StartTrigger"); }

// For a held piece the start trigger therefore comes about 0.6 seconds after the mix: 0.4 here
// plus 0.2 in Reviver.
void Fruit::MixCallback() { callLater("Reviver", 0.4f); }

engine::Sequence Fruit::ActivateAndDeactivate() {
    if (engine::BoxCollider* box = boxCollider.get()) box->setEdgeRadius(kSwellRadius);
    co_await engine::seconds(0.2f);
    // The reference is read again because the collider may have gone during the wait.
    if (engine::BoxCollider* box = boxCollider.get()) box->setEdgeRadius(0);
}

void Fruit::PlaySound() {
    if (AudioManager* audio = playSound.get()) audio->PlayMergeSound();  // no sound link: no sound
}

void Fruit::EnablePhysicsShhake() {
    if (!IsHeld()) {
        if (engine::SceneObject* shake = colliderShake.get()) shake->setActive(true);
        return;
    }
    // The picture is drawn by the piece's children, not its root: hide every part of it.
    for (engine::Renderer* r : object().getComponentsInChildren<engine::Renderer>()) r->setEnabled(false);
}

// Records a collision and does not touch the mass. Calls made while canCheckCollision is off are
// dropped, not remembered.
void Fruit::ChangeMass() {
    if (canCheckCollision) hasCollided = true;
}

void Fruit::Merge() { engine::destroy(&object()); }

// Returns an empty string when there is no renderer, which callers have to handle.
std::string Fruit::GetSpritePath() {
    engine::SpriteRenderer* r = spriteRenderer.get();
    return r ? r->sprite.path : std::string();
}

}  // namespace game
