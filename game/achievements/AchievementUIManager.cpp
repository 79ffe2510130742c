/*
 * Draws the registry's achievements as rows built from a template, and keeps no copy of their
 * state. Opening the panel or calling UpdateAchievementUI destroys the old rows, instantiates new
 * ones, sizes the scrolling content and then rewrites the summary label. The registry is found in
 * onStart, so a rebuild before that has no rows to show unless the reference was already set.
 * Unset references and incomplete templates are logged and worked around, so a partly wired panel
 * still shows what it can.
 */
#include "game/achievements/AchievementUIManager.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/achievements/AchievementManager.h"

namespace game {

// achievementManager is registered like the other fields, but onStart overwrites it with its own
// search result, so a value set beforehand does not last.
void AchievementUIManager::describe(engine::ClassBuilder<AchievementUIManager>& c) {
    c.field("achievementUIPrefab", &AchievementUIManager::achievementUIPrefab)
        .field("achievementListParent", &AchievementUIManager::achievementListParent)
        .field("achievementListParentf", &AchievementUIManager::achievementListParentf)
        .field("achievementManager", &AchievementUIManager::achievementManager)
        .field("achievementPanel", &AchievementUIManager::achievementPanel)
        .field("completedColor", &AchievementUIManager::completedColor)
        .field("incompleteColor", &AchievementUIManager::incompleteColor)
        .field("achievementUIHeight", &AchievementUIManager::achievementUIHeight)
        .field("achievementSummaryText", &AchievementUIManager::achievementSummaryText);
    c.method("ToggleAchievementPanelOn", &AchievementUIManager::ToggleAchievementPanelOn)
        .method("ToggleAchievementPanelOff", &AchievementUIManager::ToggleAchievementPanelOff)
        .method("UpdateAchievementUI", &AchievementUIManager::UpdateAchievementUI)
        .method("PopulateAchievementUI", &AchievementUIManager::PopulateAchievementUI)
        .method("UpdateAchievementSummary", &AchievementUIManager::UpdateAchievementSummary)
        .method("NextScene", &AchievementUIManager::NextScene);
}

// The search runs once. If it finds nothing, later rebuilds still clear the list but build no
// rows, and the summary keeps its text.
void AchievementUIManager::onStart() {
    achievementManager = engine::findFirst<AchievementManager>();
    if (!achievementManager)
        engine::Log::warning("AchievementUIManager: no achievement registry; the panel shows no achievements.");
}

// A missing panel object is only logged; the rows and the summary are still brought up to date,
// because they hang on other references.
void AchievementUIManager::ToggleAchievementPanelOn() {
    if (engine::SceneObject* p = achievementPanel.get()) p->setActive(true);
    else engine::Log::warningOnce("AchievementUIManager.panel", "AchievementUIManager: achievementPanel is not set.");
    PopulateAchievementUI();
    UpdateAchievementSummary();
}

void AchievementUIManager::ToggleAchievementPanelOff() {
    if (engine::SceneObject* p = achievementPanel.get()) p->setActive(false);
}

// The same refresh as on opening, but the panel's active state is left alone. Coin calls this
// after changing progress.
void AchievementUIManager::UpdateAchievementUI() {
    PopulateAchievementUI();
    UpdateAchievementSummary();
}

namespace {

// The row's child of that name and its component of type T; a missing one is noted once per rebuild.
template <class T>
T* rowPart(engine::SceneObject& row, const char* child, const char* kind, std::vector<std::string>& missing) {
    // A missing child and a child without the component both give null and share one message, so
    // callers need just a single null check.
    engine::SceneObject* o = row.child(child);
    T* part = o ? o->getComponent<T>() : nullptr;
    if (!part) {
        std::string what = std::string("'") + child + "' (" + kind + ")";
        bool noted = false;
        // A linear search is enough, since the calls below can produce at most six different
        // texts. Twenty rows without an "Icon" image leave one entry.
        for (auto& m : missing) noted = noted || m == what;
        if (!noted) missing.push_back(what);
    }
    return part;
}

}  // namespace

// Clearing comes before the checks on the registry and the template, so when either is missing the
// list ends up empty instead of showing outdated rows. Both early returns also skip the height
// change at the end.
void AchievementUIManager::PopulateAchievementUI() {
    engine::SceneObject* list = achievementListParent.get();
    if (!list) {
        engine::Log::warningOnce("AchievementUIManager.list",
                                 "AchievementUIManager: achievementListParent is not set; no rows are built.");
        return;
    }
    // Everything under the list goes, the previous rows and anything else placed there. Marked objects leave at
    // the end of the frame, so two rebuilds in one frame still end with one set of rows.
    std::vector<engine::SceneObject*> old = list->children();
    // The loop walks its own vector of pointers, so it does not depend on how destroy treats the
    // parent's child list.
    for (engine::SceneObject* child : old) engine::destroy(child);

    AchievementManager* registry = achievementManager.get();
    if (!registry) return;  // rows gone, none built; the height and the summary stay as they were
    if (!achievementUIPrefab) {
        engine::Log::warningOnce("AchievementUIManager.template",
                                 "AchievementUIManager: no row template (achievementUIPrefab); no rows are built.");
        return;
    }

    // Filled across the rows and logged after the loop. The list is new on each call, so a faulty
    // template is reported again at every rebuild, unlike the warningOnce messages here.
    std::vector<std::string> missing;
    for (const auto& a : registry->achievements) {
        engine::SceneObject* row = engine::instantiate(achievementUIPrefab, list);
        if (!row) continue;
        if (auto* t = rowPart<engine::Text>(*row, "AchievementName", "text label", missing))
            t->setText(a.achievementName);
        if (auto* t = rowPart<engine::Text>(*row, "AchievementDescription", "text label", missing))
            t->setText(a.achievementDescription);
        // The numbers are shown as stored, with no clamping: a progress of 12 toward a goal of 10
        // would read "12/10".
        if (auto* t = rowPart<engine::Text>(*row, "Progress", "text label", missing))
            t->setText(std::to_string(a.currentProgress) + "/" + std::to_string(a.goal));
        if (auto* i = rowPart<engine::Image>(*row, "Icon", "image", missing)) i->setSprite(a.icon);
        if (auto* bar = rowPart<engine::Slider>(*row, "ProgressBar", "slider", missing)) {
            // Set in both directions, so the template's own active state does not matter. When the
            // bar is hidden its range, value and colour are left untouched, while the text label
            // above still shows the progress.
            bar->object().setActive(a.showProgressBar);
            if (a.showProgressBar) {
                // Range first, so the value is not clamped to the template's range.
                bar->setMaxValue(static_cast<float>(a.goal));
                bar->setValue(static_cast<float>(a.currentProgress));
                engine::RectTransform* fill = bar->fillRect.get();
                engine::Image* fillImage = fill ? fill->object().getComponent<engine::Image>() : nullptr;
                // The colour follows the isCompleted flag and not the bar's value, so a full bar
                // keeps incompleteColor until the achievement is marked completed.
                if (fillImage) fillImage->color = a.isCompleted ? completedColor : incompleteColor;
                else engine::Log::warningOnce("AchievementUIManager.fill",
                                              "AchievementUIManager: the row's progress bar has no fill image.");
            }
        }
        // The tick's object is switched on or off for each row, so it may be saved either way in
        // the template.
        if (auto* done = rowPart<engine::Image>(*row, "CompletedImage", "image", missing))
            done->object().setActive(a.isCompleted);
    }
    for (auto& m : missing)
        engine::Log::warning("AchievementUIManager: the row template '" + achievementUIPrefab->path +
                             "' has no child " + m + "; rows are built without it.");

    engine::SceneObject* content = achievementListParentf.get();
    engine::RectTransform* rect = content ? content->getComponent<engine::RectTransform>() : nullptr;
    // The height comes from the achievement count and not from measured rows: 12 achievements at
    // the default 290 give 3480, and an empty registry gives 0. achievementUIHeight therefore has
    // to match the row template and any spacing between rows.
    if (rect) rect->setHeight(achievementUIHeight * static_cast<float>(registry->achievements.size()));
    else engine::Log::warningOnce("AchievementUIManager.content",
                                  "AchievementUIManager: achievementListParentf has no rectangle; its height is left.");
}

// Counts from the registry and not from the rows, so it works even when no row could be built.
// Three completed out of twelve give "3/12", and an empty registry gives "0/0". A missing registry
// or label leaves the text as it was, without a log entry.
void AchievementUIManager::UpdateAchievementSummary() {
    AchievementManager* registry = achievementManager.get();
    if (!registry) return;
    engine::Text* label = achievementSummaryText.get();
    if (!label) return;
    size_t done = 0;
    for (const auto& a : registry->achievements) done += a.isCompleted ? 1 : 0;
    label->setText(std::to_string(done) + "/" + std::to_string(registry->achievements.size()));
}

// No build list holds "NewScene": the scene manager logs the error and the current scene goes on.
void AchievementUIManager::NextScene() { engine::Scenes::load("NewScene"); }

}  // namespace game
