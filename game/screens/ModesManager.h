#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// One button per play mode: loads the mode's scene; the first three are remembered for the way back.
class ModesManager : public engine::Component {
    MD_COMPONENT(ModesManager)
public:
    inline static const std::string modesKey = "modesKey";

    void CrocoSceneCallback();
    void MuscleSceneCallback();
    void DinoSceneCallback();
    void DogsSceneCallback();
    void GigaSceneCallback();
    void TobboSceneCallback();

private:
    void Choose(const char* scene, int mode);
    void SaveData();
    int modes = 0;
};

}  // namespace game
