/*
 * Shows one area at a time as a child of this object and changes areas by sliding the object
 * itself. An arrow or a completion settles currentPrefabIndex, ReplacePrefab creates the entering
 * area beside the shown one, and MoveGameObject slides both, destroys the old one and makes the
 * new one current. isMoving blocks a second slide, nextPreviousPossible shuts the arrows from a
 * completion until its slide ends, and plusNext marks an index already one past the shown area.
 */
#include "game/world/PrefabManager.h"
#include "game/KeepFirst.h"

#include <algorithm>

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/achievements/AchievementManager.h"
#include "game/play/GameTypes.h"
#include "game/world/ButtonsManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace game {

engine::Ref<PrefabManager> PrefabManager::Instance;

void PrefabManager::describe(engine::ClassBuilder<PrefabManager>& c) {
    c.staticField("Instance", &PrefabManager::Instance)
        .field("achievementManager", &PrefabManager::achievementManager)
        .field("prefabs", &PrefabManager::prefabs)
        .field("spawnDistance", &PrefabManager::spawnDistance)
        .field("moveDuration", &PrefabManager::moveDuration)
        .field("nextButton", &PrefabManager::nextButton)
        .field("previousButton", &PrefabManager::previousButton)
        .field("currentPrefabIndex", &PrefabManager::currentPrefabIndex)
        .field("currentPrefabInstance", &PrefabManager::currentPrefabInstance)
        .field("intintialPosition", &PrefabManager::intintialPosition)
        .field("isMoving", &PrefabManager::isMoving)
        .field("plusNext", &PrefabManager::plusNext)
        .field("nextPreviousPossible", &PrefabManager::nextPreviousPossible)
        .field("unlockableObjectsManager", &PrefabManager::unlockableObjectsManager)
        .field("buttonsManager", &PrefabManager::buttonsManager)
        .field("particleSystem1", &PrefabManager::particleSystem1)
        .field("particleSystem2", &PrefabManager::particleSystem2)
        .field("complete", &PrefabManager::complete)
        .field("audioSource", &PrefabManager::audioSource)
        .field("areasRemaining", &PrefabManager::areasRemaining);
    c.method("SpawnNextPrefab", &PrefabManager::SpawnNextPrefab)
        .method("SpawnPreviousPrefab", &PrefabManager::SpawnPreviousPrefab)
        .method("CurrentComplete", &PrefabManager::CurrentComplete)
        .method("NextPreviousButtons", &PrefabManager::NextPreviousButtons)
        .method("TriggerParticles", &PrefabManager::TriggerParticles)
        .method("NextPrefap", &PrefabManager::NextPrefap)
        .method("SaveCurrentPrefabIndexIfUnlockable", &PrefabManager::SaveCurrentPrefabIndexIfUnlockable)
        .method("SaveData", &PrefabManager::SaveData)
        .method("LoadData", &PrefabManager::LoadData);
}

void PrefabManager::onCreate() {
    keepFirst(Instance, *this);
}

// Creates the area at currentPrefabIndex as a child of this object, so that it travels with the
// slide. Returns null for an index outside the list; an area without a manager at its root is
// still returned, after a warning.
engine::SceneObject* PrefabManager::createArea(engine::Vec3 worldPosition) {
    if (currentPrefabIndex < 0 || currentPrefabIndex > lastIndex()) return nullptr;
    engine::SceneObject* area =
        engine::instantiate(prefabs[currentPrefabIndex], worldPosition, engine::Quat::identity(), &object());
    if (area && !area->getComponent<UnlockableObjectsManager>())
        engine::Log::warning("PrefabManager: area template '" + prefabs[currentPrefabIndex].path +
                             "' has no UnlockableObjectsManager at its root; the carousel cannot make it playable.");
    return area;
}

void PrefabManager::onStart() {
    areasRemaining = engine::store().getInt(areasRemainingKey, static_cast<int>(prefabs.size()));
    achievementManager = engine::findFirst<AchievementManager>();
    audioSource = getComponent<engine::SoundSource>();
    buttonsManager = ButtonsManager::Instance;

    currentPrefabIndex = engine::store().getInt(lastPrefabIndexKey, 0);
    if (prefabs.empty()) {
        engine::Log::error("PrefabManager: no area templates; the scene shows no area.");
        currentPrefabIndex = 0;
        NextPreviousButtons();
        return;
    }
    // Reached only with a non-empty list, which std::clamp needs: with no areas the upper bound
    // would be -1, below the lower one. A stored 7 with 5 areas opens area 4.
    if (currentPrefabIndex < 0 || currentPrefabIndex > lastIndex()) {
        int clamped = std::clamp(currentPrefabIndex, 0, lastIndex());
        engine::Log::warning("PrefabManager: stored LastPrefabIndex " + std::to_string(currentPrefabIndex) +
                             " is outside the " + std::to_string(prefabs.size()) + " areas; opening area " +
                             std::to_string(clamped) + ".");
        currentPrefabIndex = clamped;
    }
    currentPrefabInstance = createArea(transform().position());
    // Taken once, before any slide: each slide moves this object, so its later positions no longer
    // tell where an area should come to rest.
    intintialPosition = transform().position();
    if (currentPrefabInstance) {
        unlockableObjectsManager = currentPrefabInstance->getComponent<UnlockableObjectsManager>();
        if (unlockableObjectsManager) unlockableObjectsManager->isActive = true;
    }
    NextPreviousButtons();
}

void PrefabManager::NextPreviousButtons() {
    if (previousButton) previousButton->setActive(currentPrefabIndex >= 1);
    // With no areas lastIndex() is -1, which index 0 differs from, so the empty check is what
    // hides the arrow.
    if (nextButton) nextButton->setActive(currentPrefabIndex != lastIndex() && !prefabs.empty());
    if (!previousButton || !nextButton)
        engine::Log::warningOnce("PrefabManager.arrows", "PrefabManager: an arrow is not set; it is not shown or hidden.");
}

bool PrefabManager::shownAreaBusy() const {
    engine::SceneObject* shown = currentPrefabInstance.get();
    auto* area = shown ? shown->getComponent<UnlockableObjectsManager>() : nullptr;
    return area && area->IsRevealInProgress();
}

void PrefabManager::SpawnNextPrefab() {
    if (nextPreviousPossible && !shownAreaBusy()) NextPrefap();
}

// Runs from the next arrow, through SpawnNextPrefab, and from the timer set in CurrentComplete.
// The timer comes here directly because nextPreviousPossible is false by then and would stop it.
void PrefabManager::NextPrefap() {
    // Takes back the early step of CurrentComplete before the range check. With 3 areas,
    // completing area 1 makes the index 2; back at 1 it passes the check and is then raised to 2
    // again. Without this, 2 >= 2 would end the call and the last area would not appear.
    if (plusNext && currentPrefabIndex < static_cast<int>(prefabs.size())) currentPrefabIndex -= 1;
    if (currentPrefabIndex >= lastIndex() || isMoving) return;
    currentPrefabIndex += 1;
    ReplacePrefab(engine::Vec3{1, 0, 0} * spawnDistance);
    plusNext = false;
}

void PrefabManager::SpawnPreviousPrefab() {
    if (currentPrefabIndex <= 0 || isMoving || !nextPreviousPossible || shownAreaBusy()) return;
    // While plusNext is set the index is one ahead of the shown area, so the area before the shown
    // one is two below: index 3 with area 2 shown gives 1.
    int target = plusNext ? currentPrefabIndex - 2 : currentPrefabIndex - 1;
    if (target < 0) {
        engine::Log::warning("PrefabManager: no area before the first; the previous arrow does nothing.");
        return;
    }
    currentPrefabIndex = target;
    plusNext = false;
    ReplacePrefab(engine::Vec3{-1, 0, 0} * spawnDistance);
}

void PrefabManager::ReplacePrefab(engine::Vec3 offset) {
    if (buttonsManager) buttonsManager->RevealButtonOff();
    else engine::Log::warningOnce("PrefabManager.buttons", "PrefabManager: no ButtonsManager; the reveal button stays on.");
    // Placed from the fixed start position, as this object has moved with earlier slides. With an
    // offset of 5 on x and no scale or rotation above, the area starts 5 to the right, and the
    // object's move by -5 brings it to rest where the first area stood.
    engine::SceneObject* entering = createArea(intintialPosition + offset);
    if (!entering) return;
    startSequence(MoveGameObject(offset, engine::Ref<engine::SceneObject>(entering)));
}

// Runs over several frames. Until the end currentPrefabInstance is still the outgoing area, so
// code that asks for the shown area in mid-slide gets the old one.
engine::Sequence PrefabManager::MoveGameObject(engine::Vec3 offset, engine::Ref<engine::SceneObject> newPrefabInstance) {
    NextPreviousButtons();
    isMoving = true;
    engine::Vec3 start = transform().localPosition();
    engine::Vec3 end = start - offset;
    float elapsed = 0;
    // A duration of 0 or less skips the loop, so nothing is divided by 0 and the object goes
    // straight to its end.
    while (elapsed < moveDuration) {
        float t = std::clamp(elapsed / moveDuration, 0.0f, 1.0f);
        transform().setLocalPosition(start + (end - start) * t);
        elapsed += engine::Time::delta();
        co_await engine::nextFrame();
    }
    // Inside the loop t stays below 1, so this line is what puts the object exactly on the end and
    // keeps small gaps from adding up over many slides.
    transform().setLocalPosition(end);
    if (engine::SceneObject* outgoing = currentPrefabInstance.get()) engine::destroy(outgoing);
    currentPrefabInstance = newPrefabInstance;
    if (buttonsManager) buttonsManager->RevealButtonOn();
    isMoving = false;
    nextPreviousPossible = true;
    // From here on an arrow slide takes 0.3 s, and the slide after a completion 0.3 + 0.3 = 0.6 s.
    moveDuration = 0.3f;
}

// Each call counts one more completion, so it must run once per completed area. On the last area
// the index stays and no slide follows, but the counting, effects and saving still happen.
void PrefabManager::CurrentComplete() {
    areasRemaining = saturatingAdd(areasRemaining, -1);
    if (achievementManager) {
        achievementManager->PlusProgress("area", 1);
        achievementManager->SaveAllAchievements();
    } else {
        engine::Log::warning("PrefabManager: no achievement registry; the area is not counted there.");
    }
    if (currentPrefabIndex < lastIndex()) {
        // Stepped before the save below, so that a restart during the 1.5 s wait opens the next
        // area instead of the finished one.
        currentPrefabIndex += 1;
        plusNext = true;
        nextPreviousPossible = false;
        moveDuration += 0.3f;
        callLater("NextPrefap", 1.5f);
    }
    SaveCurrentPrefabIndexIfUnlockable();
    TriggerParticles();
    SaveData();
}

void PrefabManager::TriggerParticles() {
    if (particleSystem1) particleSystem1->Play();
    else engine::Log::warning("ParticleSystem1 is not assigned!");
    if (particleSystem2) particleSystem2->Play();
    else engine::Log::warning("ParticleSystem2 is not assigned!");
    if (audioSource && engine::store().getInt("SoundOn", 1) == 1) {
        audioSource->setClip(complete);
        audioSource->play();
    }
}

void PrefabManager::SaveCurrentPrefabIndexIfUnlockable() {
    engine::store().setInt(lastPrefabIndexKey, currentPrefabIndex);
    engine::store().flush();
}

void PrefabManager::SaveData() { engine::store().setInt(areasRemainingKey, areasRemaining); }

void PrefabManager::LoadData() { areasRemaining = engine::store().getInt(areasRemainingKey, 0); }

}  // namespace game
