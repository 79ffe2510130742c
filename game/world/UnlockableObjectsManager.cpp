#include "game/world/UnlockableObjectsManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/world/CoinSpawner.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RevealMath.h"
#include "game/world/UnlockableObjectScript.h"

namespace game {

engine::Ref<UnlockableObjectsManager> UnlockableObjectsManager::Instance;

void UnlockableObjectsManager::UnlockableObject::describe(engine::RecordBuilder<UnlockableObject>& b) {
    b.field("gameObject", &UnlockableObject::gameObject).field("unlockCost", &UnlockableObject::unlockCost);
}

void UnlockableObjectsManager::describe(engine::ClassBuilder<UnlockableObjectsManager>& c) {
    c.staticField("Instance", &UnlockableObjectsManager::Instance)
        .field("baseRevealDuration", &UnlockableObjectsManager::baseRevealDuration)
        .field("managerID", &UnlockableObjectsManager::managerID)
        .field("unlockableObjects", &UnlockableObjectsManager::unlockableObjects)
        .property("objectUnlockedStatus", &UnlockableObjectsManager::unlockedStatusJson,
                  &UnlockableObjectsManager::setUnlockedStatusJson)
        .field("revealButton", &UnlockableObjectsManager::revealButton)
        .field("objectMaterials", &UnlockableObjectsManager::objectMaterials)
        .field("revealPercentages", &UnlockableObjectsManager::revealPercentages)
        .field("currentReveal", &UnlockableObjectsManager::currentReveal)
        .field("pointsConsumed", &UnlockableObjectsManager::pointsConsumed)
        .field("isRevealing", &UnlockableObjectsManager::isRevealing)
        .field("isActive", &UnlockableObjectsManager::isActive)
        .field("pointsManager", &UnlockableObjectsManager::pointsManager)
        .field("prefabManager", &UnlockableObjectsManager::prefabManager)
        .field("progressTexts", &UnlockableObjectsManager::progressTexts)
        .field("allObjectsRevealed", &UnlockableObjectsManager::allObjectsRevealed)
        .field("coinSpawner", &UnlockableObjectsManager::coinSpawner)
        .field("overallProgressBar", &UnlockableObjectsManager::overallProgressBar)
        .field("progressBarCanvasGroup", &UnlockableObjectsManager::progressBarCanvasGroup)
        .field("nameOfArea", &UnlockableObjectsManager::nameOfArea)
        .field("revealRunning", &UnlockableObjectsManager::revealRunning);
    c.method("Activate", &UnlockableObjectsManager::Activate)
        .method("HideAllUnlockableObjects", &UnlockableObjectsManager::HideAllUnlockableObjects)
        .method("LockedWorld", &UnlockableObjectsManager::LockedWorld)
        .method("OnRevealButtonPressed", &UnlockableObjectsManager::OnRevealButtonPressed)
        .method("OnRevealButtonReleased", &UnlockableObjectsManager::OnRevealButtonReleased)
        .method("UpdatePointsText", &UnlockableObjectsManager::UpdatePointsText);
}

engine::Json UnlockableObjectsManager::unlockedStatusJson() const {
    engine::Json out = engine::Json::array();
    for (bool b : objectUnlockedStatus) out.push_back(b);
    return out;
}

void UnlockableObjectsManager::setUnlockedStatusJson(const engine::Json& j) {
    if (!j.is_array()) return;
    objectUnlockedStatus.clear();
    for (auto& v : j) objectUnlockedStatus.push_back(v.is_boolean() && v.get<bool>());
}

std::string UnlockableObjectsManager::keyFor(int index, const char* what) const {
    return managerID + "Object" + std::to_string(index) + what;
}

float UnlockableObjectsManager::RevealPercentage(int index) const {
    return index >= 0 && index < static_cast<int>(revealPercentages.size()) ? revealPercentages[index] : 1.0f;
}

UnlockableObjectScript* UnlockableObjectsManager::ScriptOf(int index) const {
    if (!validIndex(index)) return nullptr;
    engine::SceneObject* o = unlockableObjects[index].gameObject.get();
    return o ? o->getComponent<UnlockableObjectScript>() : nullptr;
}

void UnlockableObjectsManager::SetLabelShown(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(progressTexts.size())) return;
    if (engine::WorldText* label = progressTexts[index].get()) label->object().setActive(shown);
}

// ---- start -----------------------------------------------------------------------------------------------------

void UnlockableObjectsManager::onCreate() {
    // Two areas live side by side during a slide: the first stays the holder, the newcomer lives on.
    if (!Instance) Instance = this;
}

void UnlockableObjectsManager::onStart() {
    if (engine::SceneObject* label = engine::findObject("NameOfArea"))
        if (auto* text = label->getComponent<engine::Text>()) text->setText(nameOfArea);

    coinSpawner = engine::findFirst<CoinSpawner>();

    if (engine::SceneObject* button = engine::findObject("RevealButton")) {
        revealButton = button->getComponent<engine::Button>();
        if (revealButton) {
            auto* entries = button->addComponent<engine::PointerEntries>();
            entries->add(engine::PointerEventKind::PointerDown, [this](const engine::PointerEvent& e) { onPointerDown(e); },
                         this);
            entries->add(engine::PointerEventKind::PointerUp, [this](const engine::PointerEvent& e) { onPointerUp(e); },
                         this);
        }
    }

    if (engine::SceneObject* bar = engine::findObject("OverallProgressBar")) {
        overallProgressBar = bar->getComponent<engine::Slider>();
        progressBarCanvasGroup = bar->getComponent<engine::PanelGroup>();
    } else {
        engine::Log::warning("Overall Progress Bar not found in the scene.");
    }

    const size_t n = unlockableObjects.size();
    objectMaterials.assign(n, {});
    revealPercentages.assign(n, 1.0f);
    objectUnlockedStatus.assign(n, false);
    progressTexts.assign(n, {});

    pointsManager = PlayerPointsManager::Instance;
    prefabManager = PrefabManager::Instance;
    if (!pointsManager) engine::Log::warning("UnlockableObjectsManager: no orange wallet in the scene; nothing can be spent.");
    if (!prefabManager) engine::Log::warning("UnlockableObjectsManager: no area carousel in the scene.");

    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* o = unlockableObjects[i].gameObject.get();
        if (!o) {
            engine::Log::warning("UnlockableObjectsManager '" + managerID + "': object " + std::to_string(i) +
                                 " is not set.");
            continue;
        }
        // The label is text, not the object's look: it keeps its colours while the object fills in.
        for (auto* r : o->getComponentsInChildren<engine::Renderer>())
            if (!dynamic_cast<engine::WorldText*>(r)) objectMaterials[i].emplace_back(r);
        progressTexts[i] = o->getComponentInChildren<engine::WorldText>();
    }

    LoadData();
    UpdateAllRevealStatus();
    UpdatePointsText();
    ActivateCurrentAndUnlockedObjects();
    CheckRevealButtonInteractable();
    UpdateOverallProgressBar();
}

void UnlockableObjectsManager::LoadData() {
    engine::KeyValueStore& store = engine::store();
    for (size_t i = 0; i < unlockableObjects.size(); ++i) {
        int idx = static_cast<int>(i);
        objectUnlockedStatus[i] = store.getInt(keyFor(idx, "Unlocked"), 0) == 1;
        revealPercentages[i] = store.getFloat(keyFor(idx, "RevealPercentage"), 1.0f);
        if (!isActive) isActive = store.getInt(managerID + "ObjectActive", 0) == 1;
    }
    CheckAllObjectsRevealed();
    CheckIfPreviousisFull();
}

void UnlockableObjectsManager::CheckAllObjectsRevealed() {
    allObjectsRevealed = std::all_of(objectUnlockedStatus.begin(), objectUnlockedStatus.end(), [](bool b) { return b; });
    if (progressBarCanvasGroup) progressBarCanvasGroup->setAlpha(allObjectsRevealed ? 0.0f : 1.0f);
}

void UnlockableObjectsManager::CheckIfPreviousisFull() {
    if (!allObjectsRevealed && !isActive) {
        for (UnlockableObjectsManager* other : engine::findAll<UnlockableObjectsManager>()) {
            if (&other->object() == &object()) continue;
            if (other->allObjectsRevealed) isActive = true;
            else HideAllUnlockableObjects();
        }
    }
    SaveData();
}

void UnlockableObjectsManager::Activate() {
    isActive = true;
    SaveData();
}

void UnlockableObjectsManager::HideAllUnlockableObjects() {
    LockedWorld();
    setEnabled(false);
    for (auto& u : unlockableObjects)
        if (engine::SceneObject* o = u.gameObject.get()) o->setActive(false);
}

void UnlockableObjectsManager::LockedWorld() {
    for (auto* r : getComponentsInChildren<engine::Renderer>())
        for (auto& m : r->materials)
            if (m.hasFloat("_Unlocked")) m.setFloat("_Unlocked", 0.02f);
}

void UnlockableObjectsManager::SaveData() {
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

void UnlockableObjectsManager::UpdateRevealStatus(int index) {
    if (!validIndex(index)) return;
    float p = revealPercentages[index];
    for (auto& r : objectMaterials[index])
        if (r) r->material().setFloat("FillRate", p);
    if (engine::WorldText* label = progressTexts[index].get()) label->text = reveal::percentLabel(1.0f - p);
}

void UnlockableObjectsManager::UpdateAllRevealStatus() {
    for (size_t i = 0; i < unlockableObjects.size(); ++i) UpdateRevealStatus(static_cast<int>(i));
}

void UnlockableObjectsManager::UpdateOverallProgressBar() {
    // An area with no objects has no mean; its bar is hidden anyway.
    if (!overallProgressBar || revealPercentages.empty()) return;
    float sum = 0;
    for (float p : revealPercentages) sum += 1.0f - p;
    overallProgressBar->setValue(sum / static_cast<float>(revealPercentages.size()));
}

int UnlockableObjectsManager::GetNextLockedObjectIndex() const {
    for (size_t i = 0; i < objectUnlockedStatus.size(); ++i)
        if (!objectUnlockedStatus[i]) return static_cast<int>(i);
    return -1;
}

void UnlockableObjectsManager::CheckRevealButtonInteractable() {
    if (revealButton) revealButton->setInteractable(GetNextLockedObjectIndex() != -1);
}

void UnlockableObjectsManager::ActivateCurrentAndUnlockedObjects() {
    int current = GetNextLockedObjectIndex();
    for (int i = 0; i < static_cast<int>(unlockableObjects.size()); ++i) {
        UnlockableObjectScript* script = ScriptOf(i);
        if (!script) continue;
        if (i == current) {
            script->Active();
            SetLabelShown(i, true);
        } else if (objectUnlockedStatus[i]) {
            script->Active();
            script->Moving();
            SetLabelShown(i, false);
        } else {
            SetLabelShown(i, false);
        }
    }
}

void UnlockableObjectsManager::UpdatePointsText() {
    if (pointsManager) pointsManager->UpdatePointsText();
}

// ---- hold to reveal --------------------------------------------------------------------------------------------

void UnlockableObjectsManager::onPointerDown(const engine::PointerEvent& e) {
    if (revealButton && e.pressObject.get() == &revealButton->object()) OnRevealButtonPressed();
}

void UnlockableObjectsManager::onPointerUp(const engine::PointerEvent& e) {
    if (revealButton && e.currentObject.get() == &revealButton->object()) isRevealing = false;
}

void UnlockableObjectsManager::OnRevealButtonReleased() { isRevealing = false; }

void UnlockableObjectsManager::OnRevealButtonPressed() {
    if (isRevealing || revealRunning || !isActive) return;
    if (!pointsManager || pointsManager->currentPoints <= 0) return;
    int i = GetNextLockedObjectIndex();
    if (i == -1 || !validIndex(i)) return;
    startSequence(RevealNextObjectWhilePressed(pointsManager->currentPoints, unlockableObjects[i].unlockCost, i));
}

engine::Sequence UnlockableObjectsManager::RevealNextObjectWhilePressed(int pointsToUse, int unlockCost,
                                                                        int currentObjectIndex) {
    isRevealing = true;
    float elapsed = 0;
    if (!validIndex(currentObjectIndex) || !pointsManager) {
        isRevealing = false;
        co_return;
    }
    revealRunning = true;
    revealObjectIndex = currentObjectIndex;
    const int i = currentObjectIndex;
    currentObjectScript = ScriptOf(i);
    if (currentObjectScript) currentObjectScript->Unlocking();
    SetLabelShown(i, true);

    const reveal::Plan plan = reveal::plan(revealPercentages[i], pointsToUse, unlockCost, baseRevealDuration);
    const float p0 = plan.initialRevealPercentage, d = plan.revealDistance, K = plan.pointsToConsume;
    float T = plan.dynamicRevealDuration;
    revealInitialPoints = pointsManager->currentPoints;
    // Fresh for every press: a press that takes no time must not end on an earlier press's numbers.
    currentReveal = p0;
    pointsConsumed = 0;
    if (!(T > 0)) {
        currentReveal = plan.target <= reveal::kDoneThreshold ? 0.0f : plan.target;
        pointsConsumed = K;
    }
    if (coinSpawner) coinSpawner->StartSpawning(unlockableObjects[i].gameObject.get());

    while (isRevealing && elapsed < T) {
        elapsed += engine::Time::delta();
        float f = elapsed / T;
        float p = std::clamp(p0 - f * d, 0.0f, 1.0f);
        currentReveal = p;
        pointsConsumed = f * K;
        if (pointsManager) pointsManager->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        if (p <= reveal::kDoneThreshold) {
            p = 0;
            currentReveal = 0;
            T = 0;
        }
        revealPercentages[i] = p;
        UpdateRevealStatus(i);
        UpdatePointsText();
        UpdateOverallProgressBar();
        co_await engine::nextFrame();
    }
    FinishReveal();
}

void UnlockableObjectsManager::FinishReveal() {
    const int i = revealObjectIndex;
    if (coinSpawner) coinSpawner->StopSpawning();
    if (validIndex(i)) {
        revealPercentages[i] = currentReveal;
        if (pointsManager) pointsManager->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        if (revealPercentages[i] <= reveal::kDoneThreshold) {
            revealPercentages[i] = 0;
            objectUnlockedStatus[i] = true;
            SetLabelShown(i, false);
            if (UnlockableObjectScript* script = ScriptOf(i)) script->Moving();
            int next = GetNextLockedObjectIndex();
            if (UnlockableObjectScript* nextScript = ScriptOf(next)) {
                SetLabelShown(next, true);
                nextScript->OnUnlocked();
            }
            CheckAllObjectsRevealedAgain();
        }
        UpdateRevealStatus(i);
    }
    if (currentObjectScript) currentObjectScript->BackToIdle();
    SaveData();
    UpdatePointsText();
    UpdateOverallProgressBar();
    CheckRevealButtonInteractable();
    currentObjectScript = nullptr;
    isRevealing = false;
    revealRunning = false;
    revealObjectIndex = -1;
}

void UnlockableObjectsManager::CheckAllObjectsRevealedAgain() {
    allObjectsRevealed = std::all_of(objectUnlockedStatus.begin(), objectUnlockedStatus.end(), [](bool b) { return b; });
    if (!allObjectsRevealed) return;
    if (prefabManager) prefabManager->CurrentComplete();
    else engine::Log::warning("UnlockableObjectsManager: area complete, but there is no carousel to tell.");
    if (progressBarCanvasGroup) progressBarCanvasGroup->setAlpha(0);
}

void UnlockableObjectsManager::onDestroy() {
    if (!revealRunning) return;
    // Destroyed mid-reveal (the area slid away): end the press as a release would, so the wallet and the
    // object's progress on disk agree. When the whole scene goes, the wallet goes too and nothing is stored.
    if (coinSpawner && !coinSpawner->object().isMarkedForDestroy()) coinSpawner->StopSpawning();
    PlayerPointsManager* wallet = pointsManager.get();
    if (wallet && !wallet->object().isMarkedForDestroy() && validIndex(revealObjectIndex)) {
        revealPercentages[revealObjectIndex] = currentReveal;
        wallet->currentPoints = reveal::walletAfter(revealInitialPoints, pointsConsumed);
        SaveData();
        wallet->UpdatePointsText();
    }
    revealRunning = false;
    isRevealing = false;
}

}  // namespace game
