/*
 * Freezes the bodies and colliders below the container at game over and puts them back on revive.
 * EnablePhisicsGameOver records each constraint and collider state in lists that run parallel to
 * the object lists, and RevertPhysics matches them by index. The order of the four lists must
 * therefore not change between the two calls.
 */
#include "game/play/FruitParent.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "game/play/GameManager.h"

namespace game {

void FruitParent::describe(engine::ClassBuilder<FruitParent>& c) {
    c.field("ragdollRigidbodies", &FruitParent::ragdollRigidbodies)
        .field("ragdollColliders", &FruitParent::ragdollColliders)
        .property(
            "originalConstraints",
            [](const FruitParent& f) {
                // Constraints are exposed as plain integers; the setter keeps only the lowest
                // three bits, so 9 is stored as 1.
                std::vector<int> v;
                for (auto k : f.originalConstraints) v.push_back(static_cast<int>(k));
                return v;
            },
            [](FruitParent& f, const std::vector<int>& v) {
                f.originalConstraints.clear();
                for (int k : v) f.originalConstraints.push_back(static_cast<engine::Constraints2D>(k & 7));
            })
        .property(
            "originalColliderStates",
            [](const FruitParent& f) {
                std::vector<int> v;
                for (bool on : f.originalColliderStates) v.push_back(on ? 1 : 0);
                return v;
            },
            [](FruitParent& f, const std::vector<int>& v) {
                f.originalColliderStates.clear();
                for (int on : v) f.originalColliderStates.push_back(on != 0);
            })
        .field("animator", &FruitParent::animator);
    c.method("RevertPhysics", &FruitParent::RevertPhysics);
}

void FruitParent::onCreate() { GameManager::onGameStateChanged.add(this, &FruitParent::GameStateChangedCallback); }

void FruitParent::onDestroy() {
    GameManager::onGameStateChanged.remove(this, &FruitParent::GameStateChangedCallback);
}

void FruitParent::onStart() { animator = object().getComponent<engine::AnimationController>(); }

void FruitParent::GameStateChangedCallback(GameState gameState) {
    if (gameState == GameState::Revive) RevertPhysics();
    else if (gameState == GameState::Gameover) EnablePhisicsGameOver();
}

void FruitParent::EnablePhisicsGameOver() {
    if (engine::AnimationController* a = animator.get()) a->SetTrigger("GameOverTrigger");
    else engine::Log::warningOnce("FruitParent.animator", "The container has no animation controller: \"GameOverTrigger\" is skipped.");

    // The lists are rebuilt at each game over, because pieces come and go during play.
    ragdollRigidbodies.clear();
    ragdollColliders.clear();
    for (auto* b : object().getComponentsInChildren<engine::Body2D>()) ragdollRigidbodies.emplace_back(b);
    for (auto* c : object().getComponentsInChildren<engine::Collider2D>()) ragdollColliders.emplace_back(c);
    originalConstraints.clear();
    originalColliderStates.clear();
    // Both recordings must precede the freeze. Read afterwards, the bodies would all report
    // FreezeAll and the colliders would all be off, leaving nothing to restore.
    for (auto& b : ragdollRigidbodies) originalConstraints.push_back(b->constraints());
    for (auto& c : ragdollColliders) originalColliderStates.push_back(c->enabled());
    for (auto& b : ragdollRigidbodies) b->setConstraints(engine::Constraints2D::FreezeAll);
    for (auto& c : ragdollColliders) c->setEnabled(false);
    frozen = true;
}

void FruitParent::RevertPhysics() {
    // Without an earlier game over there is no recorded state, so a revive changes nothing.
    if (!frozen) return;
    // The box loses its game-over look with the thaw (a controller without the trigger keeps its look).
    if (engine::AnimationController* a = animator.get())
        if (a->hasParameter(kReviveTrigger, engine::ParameterType::Trigger)) a->SetTrigger(kReviveTrigger);
    // The object and state lists are separate fields and can differ in length; only complete pairs
    // are restored, so 5 bodies with 3 constraints restore the first 3.
    size_t nb = std::min(ragdollRigidbodies.size(), originalConstraints.size());
    for (size_t i = 0; i < nb; ++i)
        if (engine::Body2D* b = ragdollRigidbodies[i].get()) b->setConstraints(originalConstraints[i]);
    size_t nc = std::min(ragdollColliders.size(), originalColliderStates.size());
    // Each collider returns to its own earlier state, so one that was off before the game over
    // stays off.
    for (size_t i = 0; i < nc; ++i)
        if (engine::Collider2D* c = ragdollColliders[i].get()) c->setEnabled(originalColliderStates[i]);
}

}  // namespace game
