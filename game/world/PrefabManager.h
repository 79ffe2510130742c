#pragma once
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"

namespace engine {
class ParticleSystem;
class SoundSource;
}  // namespace engine

namespace game {

class AchievementManager;
class ButtonsManager;
class UnlockableObjectsManager;

// The area carousel: creates the stored area at start, slides to the next or previous area on the arrows, and
// counts an area's completion, plays its effects and slides on by itself 1.5 s later.
class PrefabManager : public engine::Component {
    MD_COMPONENT(PrefabManager)
public:
    static engine::Ref<PrefabManager> Instance;
    inline static const std::string areasRemainingKey = "areasRemainingKey";
    inline static const std::string lastPrefabIndexKey = "LastPrefabIndex";

    std::vector<engine::Template> prefabs;
    float spawnDistance = 5;
    float moveDuration = 1;
    engine::Ref<engine::SceneObject> nextButton;
    engine::Ref<engine::SceneObject> previousButton;
    engine::Ref<engine::ParticleSystem> particleSystem1;
    engine::Ref<engine::ParticleSystem> particleSystem2;
    engine::Asset<engine::SoundClip> complete;

    void onCreate() override;
    void onStart() override;

    void SpawnNextPrefab();
    void SpawnPreviousPrefab();
    void CurrentComplete();
    void NextPreviousButtons();
    void TriggerParticles();

    int CurrentPrefabIndex() const { return currentPrefabIndex; }
    engine::SceneObject* CurrentPrefabInstance() const { return currentPrefabInstance.get(); }
    bool IsMoving() const { return isMoving; }

private:
    void NextPrefap();
    void ReplacePrefab(engine::Vec3 offset);
    engine::Sequence MoveGameObject(engine::Vec3 offset, engine::Ref<engine::SceneObject> newPrefabInstance);
    void SaveCurrentPrefabIndexIfUnlockable();
    void SaveData();
    void LoadData();
    int lastIndex() const { return static_cast<int>(prefabs.size()) - 1; }
    // True while the shown area's reveal runs or its end step is pending: the arrows wait for it.
    bool shownAreaBusy() const;
    engine::SceneObject* createArea(engine::Vec3 worldPosition);

    engine::Ref<AchievementManager> achievementManager;
    int currentPrefabIndex = 0;
    engine::Ref<engine::SceneObject> currentPrefabInstance;
    engine::Vec3 intintialPosition;
    bool isMoving = false;
    bool plusNext = false;
    bool nextPreviousPossible = true;
    engine::Ref<UnlockableObjectsManager> unlockableObjectsManager;
    engine::Ref<ButtonsManager> buttonsManager;
    engine::Ref<engine::SoundSource> audioSource;
    int areasRemaining = 0;
};

}  // namespace game
