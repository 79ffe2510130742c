#pragma once
#include <vector>

#include "game/world/AreaManagerBase.h"

namespace game {

// An older form of the area manager: no flying oranges, bar, area name or press wiring, one material per object,
// no scenery change in the locked look, and an object completes only when its hidden fraction reaches exactly 0.
// Presses reach it only through direct calls (the forwarder, or scene data).
class UnlockableObjectsManagervechi : public AreaManagerBase {
    MD_COMPONENT(UnlockableObjectsManagervechi)
public:
    static engine::Ref<UnlockableObjectsManagervechi> Instance;

    void onCreate() override;

protected:
    void findSceneObjects() override;
    std::vector<engine::Ref<engine::Renderer>> revealRenderers(engine::SceneObject& object) const override;
    std::vector<AreaManagerBase*> otherAreas() const override;
    bool triggersMovingAtStart() const override { return false; }
    bool snapsNearlyDoneInSteps() const override { return false; }
    bool completes(float hidden) const override { return hidden <= 0; }
    void areaCompleted() override { CheckAllObjectsRevealedd(); }

private:
    void CheckAllObjectsRevealedd();
};

}  // namespace game
