#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"
#include "game/world/AreaManagerBase.h"

namespace engine {
class PanelGroup;
class Slider;
}  // namespace engine

namespace game {

class CoinSpawner;

// The area manager at the root of every area: the area's objects and their stored state, the hold-to-reveal on
// the scene's reveal button with flying oranges and the overall progress bar, and the locked look of an area
// entered from an unfinished one.
class UnlockableObjectsManager : public AreaManagerBase, public engine::PointerReceiver {
    MD_COMPONENT(UnlockableObjectsManager)
public:
    static engine::Ref<UnlockableObjectsManager> Instance;

    std::string nameOfArea;

    void onCreate() override;

    void LockedWorld();

    // The press and release handlers: the pointer entries added to the reveal button, and pointer events aimed
    // at the area's own objects.
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

protected:
    void findSceneObjects() override;
    std::vector<engine::Ref<engine::Renderer>> revealRenderers(engine::SceneObject& object) const override;
    std::vector<AreaManagerBase*> otherAreas() const override;
    void lockScenery() override { LockedWorld(); }
    void objectCompleted(UnlockableObjectScript& script) override;
    void revealStarted(engine::SceneObject* object) override;
    void revealStopped() override;
    void showBar(bool shown) override;
    void UpdateOverallProgressBar() override;

private:
    engine::Ref<CoinSpawner> coinSpawner;
    engine::Ref<engine::Slider> overallProgressBar;
    engine::Ref<engine::PanelGroup> progressBarCanvasGroup;
};

}  // namespace game
