/*
 * Plays one toast from start to removal. DisplayAchievement fills the widgets, sets the clock to
 * zero and starts the sequence that destroys the object after displayDuration. Meanwhile onUpdate
 * advances the clock and ApplyLook turns it into alpha and height. The clock is negative before
 * the first display, which keeps onUpdate idle until then.
 */
#include "game/achievements/AchievementNotification.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kSlideIn = 0.25f;   // seconds to slide and fade in
constexpr float kFadeOut = 0.25f;   // seconds of fade before it goes
constexpr float kSlideRise = 80;    // canvas units it comes down from
}  // namespace

void AchievementNotification::describe(engine::ClassBuilder<AchievementNotification>& c) {
    c.field("achievementNameText", &AchievementNotification::achievementNameText)
        .field("achievementDescriptionText", &AchievementNotification::achievementDescriptionText)
        .field("achievementIconImage", &AchievementNotification::achievementIconImage)
        .field("displayDuration", &AchievementNotification::displayDuration);
    c.method("DisplayAchievement", &AchievementNotification::DisplayAchievement);
}

void AchievementNotification::DisplayAchievement(std::string achievementName, std::string achievementDescription,
                                                 engine::Asset<engine::Sprite> achievementIcon) {
    if (engine::Text* t = achievementNameText.get()) t->setText(std::move(achievementName));
    else engine::Log::warningOnce("AchievementNotification.name", "AchievementNotification: no name label.");
    if (engine::Text* t = achievementDescriptionText.get()) t->setText(std::move(achievementDescription));
    else engine::Log::warningOnce("AchievementNotification.description",
                                  "AchievementNotification: no description label.");
    if (engine::Image* i = achievementIconImage.get()) i->setSprite(achievementIcon);
    else engine::Log::warningOnce("AchievementNotification.icon", "AchievementNotification: no icon image.");

    // Read before ApplyLook shifts the rectangle, since this is the point the slide ends at.
    // Without a rectangle the toast only fades.
    if (auto* rt = object().getComponent<engine::RectTransform>()) {
        restPosition = rt->position;
        hasRest = true;
    }
    shownFor = 0;
    // At time zero the look is alpha 0 and 80 units up, so applying it before activation keeps the
    // toast from flashing in its rest place.
    ApplyLook();
    object().setActive(true);
    startSequence(HideAfterDelay());
}

engine::Sequence AchievementNotification::HideAfterDelay() {
    co_await engine::seconds(displayDuration);
    engine::destroy(&object());
}

void AchievementNotification::onUpdate() {
    if (shownFor < 0) return;
    shownFor += engine::Time::delta();
    ApplyLook();
}

void AchievementNotification::ApplyLook() {
    float in = std::clamp(shownFor / kSlideIn, 0.0f, 1.0f);
    // Cubic ease-out: after 0.125 s in is 0.5 and ease is 0.875, which leaves the toast 10 units
    // above rest.
    float ease = 1 - (1 - in) * (1 - in) * (1 - in);
    float out = std::clamp((displayDuration - shownFor) / kFadeOut, 0.0f, 1.0f);
    // The smaller ramp wins: with a duration of 1.5, out is 0.5 at 1.375 s. A duration under 0.5 s
    // never reaches full alpha, because the fade starts before the slide ends.
    if (auto* g = object().getComponent<engine::PanelGroup>()) g->setAlpha(std::min(ease, out));
    if (hasRest)
        if (auto* rt = object().getComponent<engine::RectTransform>())
            rt->position = {restPosition.x, restPosition.y + (1 - ease) * kSlideRise};
}

}  // namespace game
