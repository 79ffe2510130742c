/*
 * Takes collision reports from Children, resolves at most one at a time into a merge, and
 * broadcasts the resulting tier, place and rotation. lastSender acts as the lock: it is set when a
 * report is accepted and cleared at the end of the frame. A revive or a mix opens a 0.6 second
 * window during which the result appears at the other piece instead of midway between the two.
 */
#include "game/play/MergeManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/Children.h"
#include "game/play/GameManager.h"
#include "game/achievements/AchievementManager.h"

namespace game {

engine::Broadcast<FruitType, engine::Vec2> MergeManager::onMergeProcessed;
engine::Broadcast<> MergeManager::onMergeAndReviveOff;
engine::Broadcast<FruitType, engine::Vec2, engine::Quat> MergeManager::onMergeProcessedRotation;

void MergeManager::describe(engine::ClassBuilder<MergeManager>& c) {
    c.field("achievementManager", &MergeManager::achievementManager)
        .field("lastSender", &MergeManager::lastSender)
        .field("reviveOnOff", &MergeManager::reviveOnOff)
        .field("sceneNumber", &MergeManager::sceneNumber);
}

void MergeManager::onCreate() {
    Children::onCollisionWithFruits.add(this, &MergeManager::CollisionBetweenFruitsCallback);
    GameManager::onGameStateChanged.add(this, &MergeManager::GameStateChangedCallback);
    GameManager::onMix.add(this, &MergeManager::MixCallback);
}

void MergeManager::onStart() {
    achievementManager = engine::findFirst<AchievementManager>();
    // Read once; it later selects which achievement a top-tier merge counts towards.
    sceneNumber = engine::Scenes::activeIndex();
    reviveOnOff = false;
}

void MergeManager::onDestroy() {
    Children::onCollisionWithFruits.remove(this, &MergeManager::CollisionBetweenFruitsCallback);
    GameManager::onGameStateChanged.remove(this, &MergeManager::GameStateChangedCallback);
    GameManager::onMix.remove(this, &MergeManager::MixCallback);
}

Children* MergeManager::LastSender() const { return lastSender.get(); }

void MergeManager::CollisionBetweenFruitsCallback(Children* sender, Children* otherFruit) {
    if (lastSender) return;  // one merge per frame; the report is dropped
    // Returns before lastSender is set, so a broken report does not use up the frame's merge.
    if (!sender || !otherFruit || !sender->parent || !otherFruit->parent) {
        engine::Log::warning("MergeManager: a merge report without both pieces was ignored.");
        return;
    }
    // Set before resolving, so reports that arrive while the merge is being broadcast are dropped
    // too.
    lastSender = sender;
    if (reviveOnOff) ProcessMergeRevive(sender, otherFruit);
    else ProcessMerge(sender, otherFruit);
}

void MergeManager::ProcessMerge(Children* sender, Children* otherFruit) { Resolve(sender, otherFruit, false); }

void MergeManager::ProcessMergeRevive(Children* sender, Children* otherFruit) { Resolve(sender, otherFruit, true); }

void MergeManager::Resolve(Children* sender, Children* otherFruit, bool atOther) {
    FruitType result;
    // nextFruitType would also wrap the top tier to Unu; the separate branch exists to count the
    // achievement.
    if (sender->GetFruitType() == FruitType::Unspe) {
        AddProgressDoubleAchievements();
        result = FruitType::Unu;
    } else {
        result = nextFruitType(sender->GetFruitType());
    }
    engine::Transform& t1 = sender->parent->transform();
    engine::Transform& t2 = otherFruit->parent->transform();
    // Positions and rotations are copied before the Hopala() calls, so the result does not depend
    // on what those do to the pieces.
    engine::Vec3 p1 = t1.position(), p2 = t2.position();
    engine::Quat rot = CalculateAverageRotation(t1.rotation(), t2.rotation());

    sender->Hopala();
    otherFruit->Hopala();
    startSequence(ClearLastSender());

    // Pieces at (0, 0) and (2, 1) give (1, 0.5) normally, and (2, 1) when atOther is set.
    engine::Vec2 pos = atOther ? engine::Vec2{p2.x, p2.y}
                               : engine::Vec2{(p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f};
    // Both broadcasts describe the same merge; a listener to both would handle it twice.
    onMergeProcessed.raise(result, pos);
    onMergeProcessedRotation.raise(result, pos, rot);
}

void MergeManager::AddProgressDoubleAchievements() {
    const char* key = nullptr;
    switch (sceneNumber) {
        case 1: key = "doublecroc"; break;
        case 2: key = "doublemuscle"; break;
        case 3: key = "doubledino"; break;
        // Other scenes have no such achievement, and the merge carries on without one.
        default: return;
    }
    if (AchievementManager* a = achievementManager.get()) a->PlusProgress(key, 1);  // no registry: the merge goes on
}

// Halfway between the two rotations: 0 and 90 degrees about one axis give 45.
engine::Quat MergeManager::CalculateAverageRotation(engine::Quat a, engine::Quat b) {
    auto norm = [](engine::Quat q) {
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // Written as a negated test so that a NaN length, like one near zero, also yields identity
        // instead of a bad division.
        if (!(len >= std::numeric_limits<float>::min())) return engine::Quat::identity();
        return engine::Quat{q.x / len, q.y / len, q.z / len, q.w / len};
    };
    return engine::Quat::slerp(norm(a), norm(b), 0.5f);
}

engine::Sequence MergeManager::ClearLastSender() {
    // Waiting for the frame's end is what limits merges to one per frame.
    co_await engine::endOfFrame();
    lastSender.reset();
}

void MergeManager::GameStateChangedCallback(GameState gameState) {
    if (gameState == GameState::Revive) OpenReviveWindow();
}

void MergeManager::MixCallback() { OpenReviveWindow(); }

void MergeManager::OpenReviveWindow() {
    // Set before the raise, so listeners already find the window open.
    reviveOnOff = true;
    onMergeAndReviveOff.raise();
    startSequence(ReviveOnOff());
}

engine::Sequence MergeManager::ReviveOnOff() {
    co_await engine::seconds(0.6f);
    reviveOnOff = false;
}

}  // namespace game
