#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Renderer;
class WorldText;
}  // namespace engine

namespace game {

class PlayerPointsManager;
class PrefabManager;
class UnlockableObjectScript;

// What the area managers share: an area's objects in reveal order, whether each is unlocked and how much of it
// is hidden, stored under keys that begin with the area's identifier; the hold-to-reveal that spends the wallet
// on the current object; and the previous-area rule. The live manager and its older form differ only in the
// hooks below. Sources that call describeArea include the headers of the types its references name.
class AreaManagerBase : public engine::Component {
public:
    struct UnlockableObject {
        engine::Ref<engine::SceneObject> gameObject;
        int unlockCost = 0;
        static void describe(engine::RecordBuilder<UnlockableObject>& b);
    };

    float baseRevealDuration = 2;
    std::string managerID = "Manager1";
    std::vector<UnlockableObject> unlockableObjects;
    std::vector<bool> objectUnlockedStatus;
    bool isActive = false;
    bool allObjectsRevealed = false;

    void onStart() override;
    void onDestroy() override;

    void Activate();
    void HideAllUnlockableObjects();
    void OnRevealButtonPressed();
    void OnRevealButtonReleased();

    // A reveal is running or its end step has not run yet.
    bool IsRevealInProgress() const { return revealRunning; }
    float RevealPercentage(int index) const;
    int CurrentObjectIndex() const { return GetNextLockedObjectIndex(); }

protected:
    template <class T>
    static void describeArea(engine::ClassBuilder<T>& c);

    // ---- what the two managers do differently -------------------------------------------------------------------
    // The scene objects the manager looks up at its start, before its objects are gathered.
    virtual void findSceneObjects() = 0;
    // The renderers whose materials show object `index`'s hidden fraction.
    virtual std::vector<engine::Ref<engine::Renderer>> revealRenderers(engine::SceneObject& object) const = 0;
    // The other area managers of the same class that are on active objects.
    virtual std::vector<AreaManagerBase*> otherAreas() const = 0;
    virtual void lockScenery() {}
    virtual bool triggersMovingAtStart() const { return true; }
    virtual bool snapsNearlyDoneInSteps() const { return true; }
    virtual bool completes(float hidden) const;
    virtual void objectCompleted(UnlockableObjectScript&) {}
    virtual void revealStarted(engine::SceneObject*) {}
    virtual void revealStopped() {}
    virtual void showBar(bool) {}
    virtual void UpdateOverallProgressBar() {}
    // The completion test after an object completes.
    virtual void areaCompleted();

    void LoadData();
    void SaveData();
    void CheckAllObjectsRevealed();
    void CheckIfPreviousisFull();
    void UpdateAllRevealStatus();
    void UpdateRevealStatus(int index);
    int GetNextLockedObjectIndex() const;
    void CheckRevealButtonInteractable();
    void ActivateCurrentAndUnlockedObjects();
    void UpdatePointsText();
    engine::Sequence RevealNextObjectWhilePressed(int pointsToUse, int unlockCost, int currentObjectIndex);
    // The reveal's end step: the reached fraction and the charge are kept, a complete object unlocks, all stored.
    void FinishReveal();
    void SetLabelShown(int index, bool shown);
    UnlockableObjectScript* ScriptOf(int index) const;
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(unlockableObjects.size()); }
    std::string keyFor(int index, const char* what) const;
    bool everyObjectUnlocked() const;
    engine::Json unlockedStatusJson() const;
    void setUnlockedStatusJson(const engine::Json& j);

    engine::Ref<engine::Button> revealButton;
    std::vector<std::vector<engine::Ref<engine::Renderer>>> objectMaterials;
    std::vector<float> revealPercentages;
    float currentReveal = 0;
    float pointsConsumed = 0;
    bool isRevealing = false;
    engine::Ref<PlayerPointsManager> pointsManager;
    engine::Ref<PrefabManager> prefabManager;
    std::vector<engine::Ref<engine::WorldText>> progressTexts;

    // The running reveal, kept apart from the stop request (`isRevealing`) so that a press handled in the frame of
    // a release cannot start a second reveal before the first has run its end step.
    bool revealRunning = false;
    int revealObjectIndex = -1;
    int revealInitialPoints = 0;
    engine::Ref<UnlockableObjectScript> currentObjectScript;
};

template <class T>
void AreaManagerBase::describeArea(engine::ClassBuilder<T>& c) {
    c.field("baseRevealDuration", &AreaManagerBase::baseRevealDuration)
        .field("managerID", &AreaManagerBase::managerID)
        .field("unlockableObjects", &AreaManagerBase::unlockableObjects)
        .property("objectUnlockedStatus", &AreaManagerBase::unlockedStatusJson, &AreaManagerBase::setUnlockedStatusJson)
        .field("revealButton", &AreaManagerBase::revealButton)
        .field("objectMaterials", &AreaManagerBase::objectMaterials)
        .field("revealPercentages", &AreaManagerBase::revealPercentages)
        .field("currentReveal", &AreaManagerBase::currentReveal)
        .field("pointsConsumed", &AreaManagerBase::pointsConsumed)
        .field("isRevealing", &AreaManagerBase::isRevealing)
        .field("isActive", &AreaManagerBase::isActive)
        .field("pointsManager", &AreaManagerBase::pointsManager)
        .field("prefabManager", &AreaManagerBase::prefabManager)
        .field("progressTexts", &AreaManagerBase::progressTexts)
        .field("allObjectsRevealed", &AreaManagerBase::allObjectsRevealed)
        .field("revealRunning", &AreaManagerBase::revealRunning);
    c.method("Activate", &AreaManagerBase::Activate)
        .method("HideAllUnlockableObjects", &AreaManagerBase::HideAllUnlockableObjects)
        .method("OnRevealButtonPressed", &AreaManagerBase::OnRevealButtonPressed)
        .method("OnRevealButtonReleased", &AreaManagerBase::OnRevealButtonReleased);
}

}  // namespace game
