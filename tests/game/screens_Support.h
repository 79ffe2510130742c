#pragma once
// What the screens tests share: a fixture assets folder whose build list names every scene of the game, each
// scene a small stand-in, and the names of the panels in the order the panel tables use.
#include <filesystem>
#include <string>

namespace screens_test {

// Scenes "TitleScene" (0), "ZandelScene" (1), "MuscleScene" (2), "DinoScene" (3), "DogsScene", "GigaScene",
// "TobboScene" in a fresh folder; "BuildScene" is listed but has no file. Each holds `sceneObjects` (a JSON
// array's inside) beside a "Marker" object named after the scene. The repo's sprites and sounds are copied in.
std::filesystem::path navAssets(const std::string& sceneObjects = "");

}  // namespace screens_test
