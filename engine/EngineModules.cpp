#include "engine/core/Engine.h"

namespace engine {

// Each module registers its component classes and installs its frame hooks in its own file.
void registerCoreComponents();
void registerPhysics2DComponents();
void installPhysics2D(Engine& engine);
void registerPhysics3DComponents();
void installPhysics3D(Engine& engine);
void registerRenderComponents();
void installRender(Engine& engine);
void registerAnimationComponents();
void installAnimation(Engine& engine);
void registerUiComponents();
void installUi(Engine& engine);
void registerAudioComponents();
void installAudio(Engine& engine);
void installInput(Engine& engine);
void registerServiceComponents();
void installServices(Engine& engine);

void registerEngineComponents() {
    registerCoreComponents();
    registerPhysics2DComponents();
    registerPhysics3DComponents();
    registerRenderComponents();
    registerAnimationComponents();
    registerUiComponents();
    registerAudioComponents();
    registerServiceComponents();
}

// Order matters where modules lean on each other: input before UI, physics first.
void installEngineModules(Engine& engine) {
    installPhysics2D(engine);
    installPhysics3D(engine);
    installInput(engine);
    installRender(engine);
    installAnimation(engine);
    installUi(engine);
    installAudio(engine);
    installServices(engine);
}

}  // namespace engine
