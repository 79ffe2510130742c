#pragma once
// What the world-building tests share: a fixture assets folder with a small world scene ("W", build index 7 after
// the title and the six play scenes) whose carousel holds three areas of three objects each (cost 100 apiece),
// plus variants with one area ("WOne"), none ("WNone"), a first area with no objects ("WEmptyFirst") and two areas
// of the older area manager ("WOld").
#include <filesystem>
#include <string>

#include "engine/core/Reflection.h"
#include "tests/engine/TestEngine.h"

namespace game {
class PlayerPointsManager;
class PrefabManager;
class AreaManagerBase;
class UnlockableObjectsManager;
class CoinSpawner;
}  // namespace game

namespace world_test {

std::filesystem::path worldAssets();

struct WorldFixture : ::testing::Test {
    testing_support::TestEngine eng{testing_support::TestEngineOptions{.assets = worldAssets()}};

    // Loads a scene of the fixture with `oranges` stored, and runs the frame that starts it.
    void open(const char* scene = "W", int oranges = 0);
    game::PrefabManager& carousel();
    game::PlayerPointsManager& wallet();
    // The area manager of the shown area (during a slide: the outgoing one).
    game::UnlockableObjectsManager& area();
    // The pointer on the reveal button: down, or up over it (taken in at the next frame's input step).
    void pointerDownOnReveal();
    void pointerUpOnReveal();
    void pointerUpAway();
    // The store as written to disk.
    engine::Json onDisk();
};

}  // namespace world_test

namespace world_test {

// A reflected field of a component, as the runner would print it.
engine::Json field(const engine::Component& c, const char* name);
// Object `i` of an area, its trigger flags and its label.
engine::SceneObject* objectOf(game::AreaManagerBase& area, int i);
bool triggered(game::AreaManagerBase& area, int i, const char* trigger);
std::string labelOf(game::AreaManagerBase& area, int i);
bool labelShown(game::AreaManagerBase& area, int i);
float fillRateOf(game::AreaManagerBase& area, int i);

}  // namespace world_test
