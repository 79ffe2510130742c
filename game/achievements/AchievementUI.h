#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// An older row component. The panel fills its rows by child name instead; setting data here does nothing.
class AchievementUI : public engine::Component {
    MD_COMPONENT(AchievementUI)
public:
    engine::Ref<engine::Text> achievementNameText;
    engine::Ref<engine::Text> achievementDescriptionText;
    engine::Ref<engine::Image> achievementIcon;
    engine::Ref<engine::Image> completeImage;
    engine::Ref<engine::Slider> progressBar;

    void SetAchievementData(std::string name, std::string description, engine::Asset<engine::Sprite> icon,
                            engine::Asset<engine::Sprite> tick, float progress);
};

}  // namespace game
