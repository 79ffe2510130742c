/*
 * Supplies the base class with simpler steps: it looks up the reveal button, picks one renderer
 * per object, finds the other areas of its own type and reports a finished area to the carousel.
 * Instance is separate from that of UnlockableObjectsManager, so each type has its own holder.
 */
#include "game/world/UnlockableObjectsManagervechi.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"

namespace game {

engine::Ref<UnlockableObjectsManagervechi> UnlockableObjectsManagervechi::Instance;

void UnlockableObjectsManagervechi::describe(engine::ClassBuilder<UnlockableObjectsManagervechi>& c) {
    c.staticField("Instance", &UnlockableObjectsManagervechi::Instance);
    describeArea(c);
    c.method("CheckAllObjectsRevealedd", &UnlockableObjectsManagervechi::CheckAllObjectsRevealedd);
}

void UnlockableObjectsManagervechi::onCreate() {
    if (!Instance) Instance = this;
}

void UnlockableObjectsManagervechi::findSceneObjects() {
    // When no such object exists, revealButton keeps the value it had.
    if (engine::SceneObject* button = engine::findObject("RevealButton")) revealButton = button->getComponent<engine::Button>();
}

std::vector<engine::Ref<engine::Renderer>> UnlockableObjectsManagervechi::revealRenderers(engine::SceneObject& object) const {
    // Stops at the first renderer that is not a label. An object with labels alone gives an empty
    // list, which callers must allow for.
    for (auto* r : object.getComponentsInChildren<engine::Renderer>())
        if (!dynamic_cast<engine::WorldText*>(r)) return {engine::Ref<engine::Renderer>(r)};
    return {};
}

std::vector<AreaManagerBase*> UnlockableObjectsManagervechi::otherAreas() const {
    std::vector<AreaManagerBase*> out;
    // The search goes by type, so areas run by UnlockableObjectsManager are not found here.
    for (UnlockableObjectsManagervechi* other : engine::findAll<UnlockableObjectsManagervechi>())
        if (&other->object() != &object()) out.push_back(other);
    return out;
}

void UnlockableObjectsManagervechi::CheckAllObjectsRevealedd() {
    allObjectsRevealed = everyObjectUnlocked();
    if (!allObjectsRevealed) return;
    // CurrentComplete counts an area on each call, so it is reached only once every object is
    // unlocked.
    if (prefabManager) prefabManager->CurrentComplete();
}

}  // namespace game
