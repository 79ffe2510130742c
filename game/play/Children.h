#pragma once
#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "game/play/GameTypes.h"

namespace game {

class Fruit;

// The merge sensor on a child of every piece: reports a touch of another sensor of the same tier.
class Children final : public engine::Component {
    MD_COMPONENT(Children)
public:
    static engine::Broadcast<Children*, Children*> onCollisionWithFruits;
    static engine::Broadcast<Children*> onMerge;

    engine::Ref<engine::SceneObject> parent;  // the piece's root

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onContactEnter(const engine::Contact2D& contact) override;
    void onContactStay(const engine::Contact2D& contact) override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onTriggerStay(const engine::Contact2D& contact) override;

    // A solid contact: `otherObject` carries the other collider's body (or the collider itself if it has none).
    void HandleCollision(engine::SceneObject* otherObject);
    // A sensor overlap: `otherObject` carries the other collider. Never marks the piece.
    void HandleTrigger(engine::SceneObject* otherObject);

    void Hopala();
    void CanBeMergedCalllback();
    FruitType GetFruitType() { return fruitType; }
    bool CanBeMerged() { return canBeMerged; }
    Fruit* ScriptAComponent() const;

    bool ShouldIgnoreCollision(engine::SceneObject& otherObject) const;
    static bool IsChildOfImmediate(const engine::SceneObject& child, const engine::SceneObject& parent);

    FruitType fruitType = FruitType::Unu;

private:
    void TryReport(engine::SceneObject* otherObject);
    void Report(Children* other);

    bool canBeMerged = false;
    engine::Ref<Fruit> scriptAComponent;
};

}  // namespace game
