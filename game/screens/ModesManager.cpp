/*
 * Maps each mode button to a scene and a mode number and hands both to Choose, which loads the
 * scene and stores the number if it is above 0.
 */
#include "game/screens/ModesManager.h"

#include "engine/core/Engine.h"

namespace game {

void ModesManager::describe(engine::ClassBuilder<ModesManager>& c) {
    c.field("modes", &ModesManager::modes);
    c.method("CrocoSceneCallback", &ModesManager::CrocoSceneCallback)
        .method("MuscleSceneCallback", &ModesManager::MuscleSceneCallback)
        .method("DinoSceneCallback", &ModesManager::DinoSceneCallback)
        .method("DogsSceneCallback", &ModesManager::DogsSceneCallback)
        .method("GigaSceneCallback", &ModesManager::GigaSceneCallback)
        .method("TobboSceneCallback", &ModesManager::TobboSceneCallback);
}

// mode 0: a mode the world-building scene does not return to, so nothing is stored.
void ModesManager::Choose(const char* scene, int mode) {
    engine::Scenes::load(scene);
    if (mode > 0) {
        modes = mode;
        SaveData();
    }
}

// The music player writes 1 under this same key when it starts, which overwrites an earlier
// choice.
void ModesManager::SaveData() { engine::store().setInt(modesKey, modes); }

void ModesManager::CrocoSceneCallback() { Choose("ZandelScene", 1); }
void ModesManager::MuscleSceneCallback() { Choose("MuscleScene", 2); }
void ModesManager::DinoSceneCallback() { Choose("DinoScene", 3); }
// Passing 0 leaves the stored mode alone: after MuscleScene has stored 2, choosing DogsScene keeps
// that 2.
void ModesManager::DogsSceneCallback() { Choose("DogsScene", 0); }
void ModesManager::GigaSceneCallback() { Choose("GigaScene", 0); }
void ModesManager::TobboSceneCallback() { Choose("TobboScene", 0); }

}  // namespace game
