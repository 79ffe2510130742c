/*
 * Keeps one claw object under this component, made from the template whose index is the skin's.
 * Start and SpawnCurrentClaw take the index from the store, while a preview passes its own and
 * leaves the store alone; both replace the present claw through SpawnClaw.
 */
#include "game/skins/SpawnClaws.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/FruitManager.h"

namespace game {

engine::Ref<SpawnClaws> SpawnClaws::Instance;

void SpawnClaws::describe(engine::ClassBuilder<SpawnClaws>& c) {
    c.staticField("Instance", &SpawnClaws::Instance)
        .field("claws", &SpawnClaws::claws)
        .field("currentSpawnedObject", &SpawnClaws::currentSpawnedObject)
        .field("fruitManager", &SpawnClaws::fruitManager);
    c.method("SpawnCurrentClaw", &SpawnClaws::SpawnCurrentClaw)
        .method("SpawnCurrentClawSelected", &SpawnClaws::SpawnCurrentClawSelected);
}

void SpawnClaws::onCreate() {
    // The first spawn point stays the holder; a second one lives on and still makes its own claw.
    if (!Instance) Instance = this;
}

void SpawnClaws::onStart() {
    fruitManager = FruitManager::Instance;
    SpawnCurrentClaw();
}

void SpawnClaws::SpawnCurrentClaw() { SpawnClaw(engine::store().getInt(kSelectedCharacterKey, 0)); }

void SpawnClaws::SpawnCurrentClawSelected(int selected) {
    SpawnClaw(selected);
    // Set whether or not a claw was made, as SpawnClaw reports failure in the log alone.
    if (FruitManager* fm = fruitManager.get()) fm->inSkinsmenu = true;
    else engine::Log::warning("SpawnClaws: no FruitManager to put into the skins preview.");
}

void SpawnClaws::SpawnClaw(int k) {
    // A bad index keeps the present claw, since this check comes before the destroy.
    if (k < 0 || static_cast<size_t>(k) >= claws.size()) {
        engine::Log::error("selectedCharacterIndex is out of bounds.");
        return;
    }
    if (engine::SceneObject* old = currentSpawnedObject.get()) engine::destroy(old);
    // Cleared at once, so a missing or failed template below leaves CurrentSpawnedObject null.
    currentSpawnedObject.reset();
    const engine::Template& t = claws[static_cast<size_t>(k)];
    if (!t) {
        engine::Log::error("Claw template at index " + std::to_string(k) + " is missing.");
        return;
    }
    engine::SceneObject* o = engine::instantiate(t, &object());
    if (!o) {
        engine::Log::error("Claw template at index " + std::to_string(k) + " could not be created.");
        return;
    }
    // Puts the claw exactly on the spawn point, whatever offset or rotation its template carries.
    o->transform().setLocalPosition({0, 0, 0});
    o->transform().setLocalRotation(engine::Quat::identity());
    currentSpawnedObject = o;
}

}  // namespace game
