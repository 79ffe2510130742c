#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace game {

class FruitManager;

// The claw spawn point: creates the claw of the skin in use, and a previewed claw in the skins panel.
class SpawnClaws : public engine::Component {
    MD_COMPONENT(SpawnClaws)
public:
    static engine::Ref<SpawnClaws> Instance;
    static constexpr const char* kSelectedCharacterKey = "SelectedCharacter";

    std::vector<engine::Template> claws;

    void onCreate() override;
    void onStart() override;

    void SpawnCurrentClaw();
    void SpawnCurrentClawSelected(int selected);
    engine::SceneObject* CurrentSpawnedObject() const { return currentSpawnedObject.get(); }

private:
    void SpawnClaw(int k);

    engine::Ref<engine::SceneObject> currentSpawnedObject;
    engine::Ref<FruitManager> fruitManager;
};

}  // namespace game
