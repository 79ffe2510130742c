/*
 * Connects the area logic of the base class to the scene: it finds the name label, coin spawner,
 * reveal button and progress bar, and supplies the steps that the base class calls for. A press
 * goes from the button's pointer entries to onPointerDown and on to OnRevealButtonPressed; a
 * release on the button clears isRevealing. The spawner and the bar may be absent, and the methods
 * that use them then do nothing.
 */
#include "game/world/UnlockableObjectsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/world/CoinSpawner.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectScript.h"

namespace game {

engine::Ref<UnlockableObjectsManager> UnlockableObjectsManager::Instance;

void UnlockableObjectsManager::describe(engine::ClassBuilder<UnlockableObjectsManager>& c) {
    c.staticField("Instance", &UnlockableObjectsManager::Instance);
    describeArea(c);
    c.field("coinSpawner", &UnlockableObjectsManager::coinSpawner)
        .field("overallProgressBar", &UnlockableObjectsManager::overallProgressBar)
        .field("progressBarCanvasGroup", &UnlockableObjectsManager::progressBarCanvasGroup)
        .field("nameOfArea", &UnlockableObjectsManager::nameOfArea);
    c.method("LockedWorld", &UnlockableObjectsManager::LockedWorld)
        .method("UpdatePointsText", &UnlockableObjectsManager::UpdatePointsText);
}

// The check runs only at creation, so an area created during a slide does not take over when the
// first one is destroyed; RevelaButton then falls back on the carousel's shown area.
void UnlockableObjectsManager::onCreate() {
    // Two areas live side by side during a slide: the first stays the holder, the newcomer lives on.
    if (!Instance) Instance = this;
}

void UnlockableObjectsManager::findSceneObjects() {
    if (engine::SceneObject* label = engine::findObject("NameOfArea"))
        if (auto* text = label->getComponent<engine::Text>()) text->setText(nameOfArea);

    coinSpawner = engine::findFirst<CoinSpawner>();

    if (engine::SceneObject* button = engine::findObject("RevealButton")) {
        revealButton = button->getComponent<engine::Button>();
        if (revealButton) {
            // The lambdas capture this, so they are valid only as long as this area exists.
            auto* entries = button->addComponent<engine::PointerEntries>();
            entries->add(engine::PointerEventKind::PointerDown, [this](const engine::PointerEvent& e) { onPointerDown(e); },
                         this);
            entries->add(engine::PointerEventKind::PointerUp, [this](const engine::PointerEvent& e) { onPointerUp(e); },
                         this);
        }
    }

    if (engine::SceneObject* bar = engine::findObject("OverallProgressBar")) {
        overallProgressBar = bar->getComponent<engine::Slider>();
        progressBarCanvasGroup = bar->getComponent<engine::PanelGroup>();
    } else {
        engine::Log::warning("Overall Progress Bar not found in the scene.");
    }
}

std::vector<engine::Ref<engine::Renderer>> UnlockableObjectsManager::revealRenderers(engine::SceneObject& object) const {
    // The label is text, not the object's look: it keeps its colours while the object fills in.
    std::vector<engine::Ref<engine::Renderer>> out;
    for (auto* r : object.getComponentsInChildren<engine::Renderer>())
        if (!dynamic_cast<engine::WorldText*>(r)) out.emplace_back(r);
    return out;
}

std::vector<AreaManagerBase*> UnlockableObjectsManager::otherAreas() const {
    std::vector<AreaManagerBase*> out;
    // During a slide the outgoing area still exists, so the entering one finds it here. Comparing
    // the objects leaves out the caller itself.
    for (UnlockableObjectsManager* other : engine::findAll<UnlockableObjectsManager>())
        if (&other->object() != &object()) out.push_back(other);
    return out;
}

void UnlockableObjectsManager::LockedWorld() {
    // Covers all renderers found, without the label filter of revealRenderers; materials that lack
    // the float are left alone.
    for (auto* r : getComponentsInChildren<engine::Renderer>())
        for (auto& m : r->materials)
            if (m.hasFloat("_Unlocked")) m.setFloat("_Unlocked", 0.02f);
}

void UnlockableObjectsManager::objectCompleted(UnlockableObjectScript& script) { script.Moving(); }

void UnlockableObjectsManager::revealStarted(engine::SceneObject* object) {
    if (coinSpawner) coinSpawner->StartSpawning(object);
}

void UnlockableObjectsManager::revealStopped() {
    // The spawner is found across the whole scene, so it can already be marked for destruction
    // when a reveal stops.
    if (coinSpawner && !coinSpawner->object().isMarkedForDestroy()) coinSpawner->StopSpawning();
}

void UnlockableObjectsManager::showBar(bool shown) {
    // Only the alpha changes, so the bar's value can still be set while it is hidden.
    if (progressBarCanvasGroup) progressBarCanvasGroup->setAlpha(shown ? 1.0f : 0.0f);
}

void UnlockableObjectsManager::UpdateOverallProgressBar() {
    // An area with no objects has no mean; its bar is hidden anyway.
    if (!overallProgressBar || revealPercentages.empty()) return;
    float sum = 0;
    // The list holds hidden fractions, so each is turned into its shown part: 0, 0.5 and 1 give 1
    // + 0.5 + 0 = 1.5, and 1.5 / 3 sets the bar to 0.5.
    for (float p : revealPercentages) sum += 1.0f - p;
    overallProgressBar->setValue(sum / static_cast<float>(revealPercentages.size()));
}

void UnlockableObjectsManager::onPointerDown(const engine::PointerEvent& e) {
    // Events aimed at the area's own objects can arrive here too; only a press on the reveal
    // button goes further.
    if (revealButton && e.pressObject.get() == &revealButton->object()) OnRevealButtonPressed();
}

void UnlockableObjectsManager::onPointerUp(const engine::PointerEvent& e) {
    if (revealButton && e.currentObject.get() == &revealButton->object()) isRevealing = false;
}

}  // namespace game
