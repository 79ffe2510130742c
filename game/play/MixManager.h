#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// The stored mix power-ups: the count, its label and which of the two icons the mix button shows.
class MixManager : public engine::Component {
    MD_COMPONENT(MixManager)
public:
    static engine::Ref<MixManager> Instance;
    inline static const std::string mixesKey = "mixesKey";

    engine::Ref<engine::SceneObject> rewardMix;     // shown while no mix is stored
    engine::Ref<engine::SceneObject> availableMix;  // shown while at least one is

    void onCreate() override;
    void onStart() override;

    void DecreaseMixes(int decreaseMix);
    void AddMixes(int addMix);
    int Mixes() const { return mixes; }

private:
    void LoadData();
    void UpdateMixText();
    void MixImage();
    void SaveMixesData();

    engine::Ref<engine::Text> mixesCount;
    int mixes = 0;
};

}  // namespace game
