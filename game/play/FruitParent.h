#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics2d/Body2D.h"
#include "game/play/GameTypes.h"

namespace engine {
class Collider2D;
class AnimationController;
}  // namespace engine

namespace game {

// On the container: freezes every body and collider below it at a game over and restores them at a revive.
class FruitParent : public engine::Component {
    MD_COMPONENT(FruitParent)
public:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static constexpr const char* kReviveTrigger = "ReviveTrigger";

    void RevertPhysics();
    bool HasFrozen() const { return frozen; }
    size_t RecordedBodies() const { return ragdollRigidbodies.size(); }
    size_t RecordedColliders() const { return ragdollColliders.size(); }

private:
    void GameStateChangedCallback(GameState gameState);
    void EnablePhisicsGameOver();

    std::vector<engine::Ref<engine::Body2D>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Collider2D>> ragdollColliders;
    std::vector<engine::Constraints2D> originalConstraints;
    std::vector<bool> originalColliderStates;
    engine::Ref<engine::AnimationController> animator;
    bool frozen = false;  // a freeze has happened in this scene
};

}  // namespace game
