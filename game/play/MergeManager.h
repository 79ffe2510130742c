/*
 * Declares the merge resolver, its broadcasts and the two pieces of state that steer it: the
 * sender that locks the frame and the revive window flag.
 */
#pragma once
#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/play/GameTypes.h"

namespace game {

class AchievementManager;

class Children;

// Turns the first same-tier report of a frame into a merge: both pieces go, one of the next tier comes.
class MergeManager : public engine::Component {
    MD_COMPONENT(MergeManager)
public:
    // Carries the resulting tier, not the tier of the merged pieces, and the point where it
    // belongs.
    static engine::Broadcast<FruitType, engine::Vec2> onMergeProcessed;
    static engine::Broadcast<> onMergeAndReviveOff;
    // Raised right after onMergeProcessed for the same merge, with the averaged rotation added.
    static engine::Broadcast<FruitType, engine::Vec2, engine::Quat> onMergeProcessedRotation;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void CollisionBetweenFruitsCallback(Children* sender, Children* otherFruit);

    // The inputs need not have unit length; they are normalised first.
    static engine::Quat CalculateAverageRotation(engine::Quat rotation1, engine::Quat rotation2);

    bool ReviveWindowOpen() const { return reviveOnOff; }
    // Null when no merge has been accepted since the last clearing.
    Children* LastSender() const;

private:
    void GameStateChangedCallback(GameState gameState);
    void MixCallback();
    void OpenReviveWindow();
    void ProcessMerge(Children* sender, Children* otherFruit);
    void ProcessMergeRevive(Children* sender, Children* otherFruit);
    // atOther puts the result at otherFruit's position instead of the midpoint.
    void Resolve(Children* sender, Children* otherFruit, bool atOther);
    void AddProgressDoubleAchievements();
    engine::Sequence ClearLastSender();
    engine::Sequence ReviveOnOff();

    engine::Ref<AchievementManager> achievementManager;
    engine::Ref<Children> lastSender;
    // Applies to mixes as well as revives.
    bool reviveOnOff = false;
    int sceneNumber = 0;
};

}  // namespace game
