/*
 * Runs one area of objects that the player reveals in list order by holding a button and paying
 * from a points wallet. Start sizes the per-object lists, loads progress from the store and marks
 * the first locked object as the current one. A press starts a sequence that lowers the object's
 * hidden share frame by frame while draining the wallet; FinishReveal, or onDestroy when the area
 * goes away mid-press, settles the numbers and saves. Reveal percentages hold the hidden share
 * throughout: 1 is untouched, 0 is fully revealed.
 */
#include "game/world/AreaManagerBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RevealMath.h"
#include "game/world/UnlockableObjectScript.h"

namespace game {

void AreaManagerBase::UnlockableObject::describe(engine::RecordBuilder<UnlockableObject>& b) {
    b.field("gameObject", &UnlockableObject::gameObject).field("unlockCost", &UnlockableObject::unlockCost);
}

engine::Json AreaManagerBase::unlockedStatusJson() const {
    engine::Json out = engine::Json::array();
    for (bool b : objectUnlockedStatus) out.push_back(b);
    return out;
}

// Anything but an array leaves the flags as they were. Inside one, an entry that is not a boolean
// counts as locked, so [true, 1, false] loads as unlocked, locked, locked.
void AreaManagerBase::setUnlockedStatusJson(const engine::Json& j) {
    if (!j.is_array()) return;
    objectUnlockedStatus.clear();
    for (auto& v : j) objectUnlockedStatus.push_back(v.is_boolean() && v.get<bool>());
}

// With managerID "A", index 2 and "Unlocked" the key is "AObject2Unlocked". The index is the place
// in unlockableObjects, so reordering that list attaches saved progress to other objects.
std::string AreaManagerBase::keyFor(int index, const char* what) const {
    return managerID + "Object" + std::to_string(index) + what;
}

float AreaManagerBase::RevealPercentage(int index) const {
    return index >= 0 && index < static_cast<int>(revealPercentages.size()) ? revealPercentages[index] : 1.0f;
}

// all_of is true for an empty list, so an area without objects counts as fully unlocked.
bool AreaManagerBase::everyObjectUnlocked() const {
    return std::all_of(objectUnlockedStatus.begin(), objectUnlockedStatus.end(), [](bool b) { return b; });
}

bool AreaManagerBase::completes(float hidden) const { return hidden <= reveal::kDoneThreshold; }

UnlockableObjectScript* AreaManagerBase::ScriptOf(int index) const {
    if (!validIndex(index)) return nullptr;
    engine::SceneObject* o = unlockableObjects[index].gameObject.get();
    return o ? o->getComponent<UnlockableObjectScript>() : nullptr;
}

void AreaManagerBase::SetLabelShown(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(progressTexts.size())) return;
    if (engine::WorldText* label = progressTexts[index].get()) label->object().setActive(shown);
}

// ---- start -----------------------------------------------------------------------------------------------------

void AreaManagerBase::onStart() {
    findSceneObjects();

    const size_t n = unlockableObjects.size();
    // These lists run parallel to unlockableObjects, so one valid index serves them all.
    objectMaterials.assign(n, {});
    revealPercentages.assign(n, 1.0f);
    objectUnlockedStatus.assign(n, false);
    progressTexts.assign(n, {});

    pointsManager = PlayerPointsManager::Instance;
    prefabManager = PrefabManager::Instance;
    if (!pointsManager) engine::Log::warning(classInfo().name + ": no orange wallet in the scene; nothing can be spent.");
    if (!prefabManager) engine::Log::warning(classInfo().name + ": no area carousel in the scene.");

    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* o = unlockableObjects[i].gameObject.get();
        if (!o) {
            // The empty slot stays in the lists, which keeps later objects in step with their
            // store keys.
            engine::Log::warning(classInfo().name + " '" + managerID + "': object " + std::to_string(i) + " is not set.");
            continue;
        }
        objectMaterials[i] = revealRenderers(*o);
        progressTexts[i] = o->getComponentInChildren<engine::WorldText>();
    }

    // Needs the wallet resolved above, since loading ends in SaveData. The drawing calls below
    // need the loaded values in place of the defaults.
    LoadData();
    UpdateAllRevealStatus();
    UpdatePointsText();
    ActivateCurrentAndUnlockedObjects();
    CheckRevealButtonInteractable();
    UpdateOverallProgressBar();
}

void AreaManagerBase::LoadData() {
    engine::KeyValueStore& store = engine::store();
    for (size_t i = 0; i < unlockableObjects.size(); ++i) {
        int idx = static_cast<int>(i);
        // With nothing stored, an object starts locked and fully hidden (1.0).
        objectUnlockedStatus[i] = store.getInt(keyFor(idx, "Unlocked"), 0) == 1;
        revealPercentages[i] = store.getFloat(keyFor(idx, "RevealPercentage"), 1.0f);
        // Loading can switch the area on but not off: a flag that is already true is kept over a
        // stored 0.
        if (!isActive) isActive = store.getInt(managerID + "ObjectActive", 0) == 1;
    }
    CheckAllObjectsRevealed();
    CheckIfPreviousisFull();
}

void AreaManagerBase::CheckAllObjectsRevealed() {
    allObjectsRevealed = everyObjectUnlocked();
    showBar(!allObjectsRevealed);
}

void AreaManagerBase::CheckIfPreviousisFull() {
    // A finished or already active area skips its neighbours. Otherwise a finished neighbour
    // activates this area, which SaveData then stores, and an unfinished one hides this area's
    // objects.
    if (!allObjectsRevealed && !isActive) {
        for (AreaManagerBase* other : otherAreas()) {
            if (other->allObjectsRevealed) isActive = true;
            else HideAllUnlockableObjects();
        }
    }
    SaveData();
}

void AreaManagerBase::Activate() {
    isActive = true;
    SaveData();
}

void AreaManagerBase::HideAllUnlockableObjects() {
    lockScenery();
    setEnabled(false);
    for (auto& u : unlockableObjects)
        if (engine::SceneObject* o = u.gameObject.get()) o->setActive(false);
}

// Progress and wallet go out before one flush, so spent points and the reveal they paid for are
// stored together.
void AreaManagerBase::SaveData() {
    engine::KeyValueStore& store = engine::store();
    for (size_t i = 0; i < unlockableObjects.size(); ++i) {
        int idx = static_cast<int>(i);
        store.setInt(keyFor(idx, "Unlocked"), objectUnlockedStatus[i] ? 1 : 0);
        store.setInt(managerID + "ObjectActive", isActive ? 1 : 0);
        store.setFloat(keyFor(idx, "RevealPercentage"), revealPercentages[i]);
    }
    if (pointsManager) pointsManager->SavePoints();
    store.flush();
    UpdateOverallProgressBar();
}

void AreaManagerBase::UpdateRevealStatus(int index) {
    if (!validIndex(index)) return;
    float p = revealPercentages[index];
    // The material takes the hidden share, the label the revealed one: at 0.75, FillRate is 0.75
    // and the label is made from 0.25.
    for (auto& r : objectMaterials[index])
        if (r) r->material().setFloat("FillRate", p);
    if (engine::WorldText* label = progressTexts[index].get()) label->text = reveal::percentLabel(1.0f - p);
}

void AreaManagerBase::UpdateAllRevealStatus() {
    for (size_t i = 0; i < unlockableObjects.size(); ++i) UpdateRevealStatus(static_cast<int>(i));
}

// Flags true, false, false give 1, the first locked object. With none locked the result is -1,
// which matches no object in ActivateCurrentAndUnlockedObjects and disables the reveal button.
int AreaManagerBase::GetNextLockedObjectIndex() const {
    for (size_t i = 0; i < objectUnlockedStatus.size(); ++i)
        if (!objectUnlockedStatus[i]) return static_cast<int>(i);
    return -1;
}

void AreaManagerBase::CheckRevealButtonInteractable() {
    if (revealButton) revealButton->setInteractable(GetNextLockedObjectIndex() != -1);
}

void AreaManagerBase::ActivateCurrentAndUnlockedObjects() {
    int current = GetNextLockedObjectIndex();
    for (int i = 0; i < static_cast<int>(unlockableObjects.size()); ++i) {
        UnlockableObjectScript* script = ScriptOf(i);
        if (!script) continue;
        // The current object and the finished ones are made active, but the label belongs to the
        // current one; later objects get no trigger.
        if (i == current) {
            script->Active();
            SetLabelShown(i, true);
        } else if (objectUnlockedStatus[i]) {
            script->Active();
            if (triggersMovingAtStart()) script->Moving();
            SetLabelShown(i, false);
        } else {
            SetLabelShown(i, false);
        }
    }
}

void AreaManagerBase::UpdatePointsText() {
    if (pointsManager) pointsManager->UpdatePointsText();
}

// ---- hold to reveal --------------------------------------------------------------------------------------------

void AreaManagerBase::OnRevealButtonReleased() { isRevealing = false; }

void AreaManagerBase::OnRevealButtonPressed() {
    // A release clears isRevealing at once, but the sequence notices it on its next resume.
    // revealRunning covers that gap, so a quick second press cannot start a second sequence.
    if (isRevealing || revealRunning || !isActive) return;
    if (!pointsManager || pointsManager->currentPoints <= 0) return;
    int i = GetNextLockedObjectIndex();
    if (!validIndex(i)) return;
    startSequence(RevealNextObjectWhilePressed(pointsManager->currentPoints, unlockableObjects[i].unlockCost, i));
}

engine::Sequence AreaManagerBase::RevealNextObjectWhilePressed(int pointsToUse, int unlockCost, int currentObjectIndex) {
    isRevealing = true;
    float elapsed = 0;
    if (!validIndex(currentObjectIndex) || !pointsManager) {
        isRevealing = false;
        co_return;
    }
    revealRunning = true;
    // Kept in a field because FinishReveal and onDestroy both need to know which object the press
    // was working on.
    revealObjectIndex = currentObjectIndex;
    const int i = currentObjectIndex;
    currentObjectScript = ScriptOf(i);
    if (currentObjectScript) currentObjectScript->Unlocking();
    SetLabelShown(i, true);

    const reveal::Plan plan = reveal::plan(revealPercentages[i], pointsToUse, unlockCost, baseRevealDuration);
    const float p0 = plan.initialRevealPercentage, d = plan.revealDistance, K = plan.pointsToConsume;
    float T = plan.dynamicRevealDuration;
    // The frames below derive the wallet from this starting balance instead of subtracting step by
    // step, so rounding does not pile up.
    revealInitialPoints = pointsManager->currentPoints;
    // Fresh for every press: a press that takes no time must not end on an earlier press's numbers.
    currentReveal = p0;
    pointsConsumed = 0;
    // Such a plan skips the loop, so its outcome is set here for FinishReveal to apply. Written as
    // a negation, the test catches NaN as well as zero and negative times.
    if (!(T > 0)) {
        currentReveal = snapsNearlyDoneInSteps() && plan.target <= reveal::kDoneThreshold ? 0.0f : plan.target;
        pointsConsumed = K;
    }
    revealStarted(unlockableObjects[i].gameObject.get());

    while (isRevealing && elapsed < T) {
        elapsed += engine::Time::delta();
        // With p0 1, d 0.5, K 50 and T 2, one second gives f 0.5, a hidden share of 0.75 and 25
        // points consumed.
        float f = elapsed / T;
        float p = std::clamp(p0 - f * d, 0.0f, 1.0f);
        currentReveal = p;
        pointsConsumed = f * K;
        if (pointsManager) pointsManager->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        if (snapsNearlyDoneInSteps() && p <= reveal::kDoneThreshold) {
            p = 0;
            currentReveal = 0;
            // Ends the loop at its next test, after this frame has stored and drawn the zero.
            T = 0;
        }
        revealPercentages[i] = p;
        UpdateRevealStatus(i);
        UpdatePointsText();
        UpdateOverallProgressBar();
        co_await engine::nextFrame();
    }
    // Reached on a release as well as at full time; either way the last computed numbers are the
    // ones settled.
    FinishReveal();
}

void AreaManagerBase::FinishReveal() {
    const int i = revealObjectIndex;
    revealStopped();
    if (validIndex(i)) {
        // Applied again from the fields, because a press that took no time did not enter the loop
        // that writes these values.
        revealPercentages[i] = currentReveal;
        if (pointsManager) pointsManager->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        if (completes(revealPercentages[i])) {
            revealPercentages[i] = 0;
            // Must be set before GetNextLockedObjectIndex, or the search would return this same
            // object.
            objectUnlockedStatus[i] = true;
            SetLabelShown(i, false);
            if (UnlockableObjectScript* script = ScriptOf(i)) objectCompleted(*script);
            int next = GetNextLockedObjectIndex();
            if (UnlockableObjectScript* nextScript = ScriptOf(next)) {
                SetLabelShown(next, true);
                nextScript->OnUnlocked();
            }
            areaCompleted();
        }
        UpdateRevealStatus(i);
    }
    if (currentObjectScript) currentObjectScript->BackToIdle();
    // Saved after the completion step, so a finished object is stored as unlocked with a hidden
    // share of 0.
    SaveData();
    UpdatePointsText();
    UpdateOverallProgressBar();
    CheckRevealButtonInteractable();
    currentObjectScript = nullptr;
    isRevealing = false;
    // With this cleared, a new press can be accepted and onDestroy has nothing left to settle.
    revealRunning = false;
    revealObjectIndex = -1;
}

void AreaManagerBase::areaCompleted() {
    allObjectsRevealed = everyObjectUnlocked();
    // Reached after a completed object, so the carousel is told once no locked flag remains.
    if (!allObjectsRevealed) return;
    if (prefabManager) prefabManager->CurrentComplete();
    else engine::Log::warning(classInfo().name + ": area complete, but there is no carousel to tell.");
    showBar(false);
}

void AreaManagerBase::onDestroy() {
    if (!revealRunning) return;
    // Destroyed mid-reveal (the area slid away): end the press as a release would, so the wallet and the
    // object's progress on disk agree. When the whole scene goes, the wallet goes too and nothing is stored.
    revealStopped();
    PlayerPointsManager* wallet = pointsManager.get();
    if (wallet && !wallet->object().isMarkedForDestroy() && validIndex(revealObjectIndex)) {
        // The press's progress can be read here because it lives in fields, not in the sequence's
        // own locals.
        revealPercentages[revealObjectIndex] = currentReveal;
        wallet->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        SaveData();
        wallet->UpdatePointsText();
    }
    revealRunning = false;
    isRevealing = false;
}

}  // namespace game
