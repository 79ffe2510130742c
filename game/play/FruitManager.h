#pragma once
#include <string>
#include <vector>

#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"
#include "game/play/GameTypes.h"

namespace engine {
class AnimationController;
}

namespace game {

class Fruit;

// The claw's controller: drags the claw, drops the held piece, picks and spawns the next, creates merge results.
class FruitManager : public engine::Component {
    MD_COMPONENT(FruitManager)
public:
    static engine::Ref<FruitManager> Instance;
    static engine::Vec2 cloudxPos;
    static engine::Broadcast<> onNextFruitIndexSet;
    static engine::Broadcast<> onDrop;

    std::vector<engine::Template> fruitPrefabs;
    std::vector<engine::Template> spawnableFruits;
    engine::Ref<engine::SceneObject> fruitsParent;
    engine::Ref<engine::SceneObject> fruitSpawnLine;
    engine::Ref<Fruit> currentFruit;
    float spawnDelay = 1.0f;
    float speed = 10.0f;
    float spatiu = 3.0f;
    engine::Vec2 sizeOfFruit{0, 0};
    bool allowMerge = true;
    bool allowInput = true;
    engine::Ref<engine::SceneObject> targetParentObject;
    bool inSkinsmenu = false;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    void ClawSpawed();
    void BlockInputEnter() { allowInput = false; }
    void BlockInputExit() { allowInput = true; }
    std::string GetNextFruitSprite();
    std::string GetNextFruitName();
    const engine::Template* NextFruitTemplate() const;

    // Delayed calls by name.
    void AllowMerge() { allowMerge = true; }
    void LineVisible();
    void MixBack();

    // The claw's target for pointer world x: clamped to +-(spatiu - half the held piece's width).
    engine::Vec3 TargetPosition(float pointerWorldX) const;
    // One drag step of the claw towards `target` with the frame's delta `dt`.
    void Drag(engine::Vec3 target, float dt);
    // Which claw trigger announces a piece of tier t.
    static const char* ClawTriggerFor(FruitType t);

    // The pointer input of one frame, for the claw: went down, is held, went up, and its world x.
    void HandlePointer(bool down, bool held, bool up, float worldX, float dt);

    bool CanControl() const { return canControl; }
    bool IsControlling() const { return isControlling; }
    int NextFruitIndex() const { return nextFruitIndex; }
    bool HasAnimator() const;
    // A live piece hangs in the claw.
    bool HoldsPiece() const;

private:
    void MergeProcessedRotationCallback(FruitType t, engine::Vec2 p, engine::Quat r);
    void GameStateChangedCallback(GameState s);
    void MixCallback();
    void SetNextFruitIndex();
    // Scene data checks at start: a merge-result template per tier and a non-empty droppable set.
    void CheckTemplates() const;
    void Release();
    void HideLine();
    void ShowLineLater();
    void PlayClawTrigger(const char* name);
    float PointerWorldX(bool& ok) const;
    engine::Sequence DelayedSpawnFruit(float delay);
    engine::Sequence FindAnimatorCoroutine();
    engine::Sequence ReviveState();

    float initialDelay = 0;
    bool canControl = false;
    bool isControlling = false;
    int nextFruitIndex = 0;
    engine::Ref<engine::AnimationController> animator;
    engine::Template initialfruitToInstantiate;
};

}  // namespace game
