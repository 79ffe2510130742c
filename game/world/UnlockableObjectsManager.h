#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Button;
class PanelGroup;
class Renderer;
class Slider;
class Text;
class WorldText;
}  // namespace engine

namespace game {

class CoinSpawner;
class PlayerPointsManager;
class PrefabManager;
class UnlockableObjectScript;

// The area manager at the root of every area: the area's objects in reveal order, whether each is unlocked and
// how much of it is hidden, stored under keys that begin with the area's identifier; the hold-to-reveal that
// spends the wallet on the current object; and whether the area is playable or shows its locked look.
class UnlockableObjectsManager : public engine::Component, public engine::PointerReceiver {
    MD_COMPONENT(UnlockableObjectsManager)
public:
    struct UnlockableObject {
        engine::Ref<engine::SceneObject> gameObject;
        int unlockCost = 0;
        static void describe(engine::RecordBuilder<UnlockableObject>& b);
    };

    static engine::Ref<UnlockableObjectsManager> Instance;

    float baseRevealDuration = 2;
    std::string managerID = "Manager1";
    std::vector<UnlockableObject> unlockableObjects;
    std::vector<bool> objectUnlockedStatus;
    bool isActive = false;
    bool allObjectsRevealed = false;
    std::string nameOfArea;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void Activate();
    void HideAllUnlockableObjects();
    void LockedWorld();

    // The press and release handlers: the pointer entries added to the reveal button, and pointer events aimed
    // at the area's own objects.
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void OnRevealButtonPressed();
    void OnRevealButtonReleased();

    // A reveal is running or its end step has not run yet.
    bool IsRevealInProgress() const { return revealRunning; }
    float RevealPercentage(int index) const;
    int CurrentObjectIndex() const { return GetNextLockedObjectIndex(); }

private:
    void LoadData();
    void SaveData();
    void CheckAllObjectsRevealed();
    void CheckIfPreviousisFull();
    void UpdateAllRevealStatus();
    void UpdateRevealStatus(int index);
    void UpdateOverallProgressBar();
    int GetNextLockedObjectIndex() const;
    void CheckRevealButtonInteractable();
    void ActivateCurrentAndUnlockedObjects();
    void UpdatePointsText();
    void CheckAllObjectsRevealedAgain();
    engine::Sequence RevealNextObjectWhilePressed(int pointsToUse, int unlockCost, int currentObjectIndex);
    // The reveal's end step: the reached fraction and the charge are kept, a complete object unlocks, all stored.
    void FinishReveal();
    void SetLabelShown(int index, bool shown);
    UnlockableObjectScript* ScriptOf(int index) const;
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(unlockableObjects.size()); }
    std::string keyFor(int index, const char* what) const;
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
    engine::Ref<CoinSpawner> coinSpawner;
    engine::Ref<engine::Slider> overallProgressBar;
    engine::Ref<engine::PanelGroup> progressBarCanvasGroup;

    // The running reveal, kept apart from the stop request (`isRevealing`) so that a press handled in the frame of
    // a release cannot start a second reveal before the first has run its end step.
    bool revealRunning = false;
    int revealObjectIndex = -1;
    int revealInitialPoints = 0;
    engine::Ref<UnlockableObjectScript> currentObjectScript;
};

}  // namespace game
