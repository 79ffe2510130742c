#include "game/world/RevelaButton.h"
#include "game/KeepFirst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace game {

engine::Ref<RevelaButton> RevelaButton::Instance;

void RevelaButton::describe(engine::ClassBuilder<RevelaButton>& c) {
    c.staticField("Instance", &RevelaButton::Instance)
        .field("unlockableObjectsManager", &RevelaButton::unlockableObjectsManager);
    c.method("OnRevealButtonPressed", &RevelaButton::OnRevealButtonPressed)
        .method("OnRevealButtonReleased", &RevelaButton::OnRevealButtonReleased);
}

void RevelaButton::onCreate() {
    keepFirst(Instance, *this);
}

void RevelaButton::onStart() { unlockableObjectsManager = UnlockableObjectsManager::Instance; }

namespace {
bool live(UnlockableObjectsManager* m) { return m && !m->object().isMarkedForDestroy(); }
}  // namespace

UnlockableObjectsManager* RevelaButton::target() {
    // The carousel destroys areas as it slides, and the holder reads as absent once its area is gone until the
    // next area is created: so the live manager is looked up at each call, the shown area's when the holder is out.
    UnlockableObjectsManager* m = UnlockableObjectsManager::Instance.get();
    if (!live(m))
        if (PrefabManager* carousel = PrefabManager::Instance.get())
            if (engine::SceneObject* shown = carousel->CurrentPrefabInstance())
                m = shown->getComponent<UnlockableObjectsManager>();
    unlockableObjectsManager = m;
    if (!live(m)) {
        engine::Log::warning("RevelaButton: no live area manager to forward to.");
        return nullptr;
    }
    return m;
}

void RevelaButton::OnRevealButtonPressed() {
    if (UnlockableObjectsManager* m = target()) m->OnRevealButtonPressed();
}

void RevelaButton::OnRevealButtonReleased() {
    if (UnlockableObjectsManager* m = target()) m->OnRevealButtonReleased();
}

}  // namespace game
