/*
 * Listens for drops and fires the "open" trigger on the animation controller of its own object.
 */
#include "game/play/HookManager.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "game/play/FruitManager.h"

namespace game {

void HookManager::describe(engine::ClassBuilder<HookManager>& c) {
    c.field("animatorHook", &HookManager::animatorHook);
    c.method("DropCallback", &HookManager::DropCallback);
}

void HookManager::onCreate() { FruitManager::onDrop.add(this, &HookManager::DropCallback); }

// Mirrors onCreate, so the static broadcast keeps no callback to a destroyed component.
void HookManager::onDestroy() { FruitManager::onDrop.remove(this, &HookManager::DropCallback); }

void HookManager::onStart() { animatorHook = getComponent<engine::AnimationController>(); }

void HookManager::DropCallback() {
    engine::Log::info("drop");
    // Also empty for a drop that arrives before onStart, because the subscription is made earlier,
    // in onCreate.
    if (!animatorHook) {
        engine::Log::warningOnce("HookManager.animatorHook",
                                 "HookManager on '" + object().path() + "' has no animation controller; the hook stays shut.");
        return;
    }
    animatorHook->SetTrigger("open");
}

}  // namespace game
