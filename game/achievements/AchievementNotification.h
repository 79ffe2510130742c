#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One completion toast: fills its labels and icon, shows itself, and removes itself after its display time.
// While it shows it slides in from above and fades in, then fades out at the end (on scaled time, so a toast
// stands still while a video has stopped time).
class AchievementNotification : public engine::Component {
    MD_COMPONENT(AchievementNotification)
public:
    engine::Ref<engine::Text> achievementNameText;
    engine::Ref<engine::Text> achievementDescriptionText;
    engine::Ref<engine::Image> achievementIconImage;
    float displayDuration = 1.5f;

    void DisplayAchievement(std::string achievementName, std::string achievementDescription,
                            engine::Asset<engine::Sprite> achievementIcon);
    void onUpdate() override;

    float ShownFor() const { return shownFor; }

private:
    engine::Sequence HideAfterDelay();
    void ApplyLook();

    float shownFor = -1;  // seconds of scaled time since DisplayAchievement; below 0 before it
    engine::Vec2 restPosition;
    bool hasRest = false;
};

}  // namespace game
