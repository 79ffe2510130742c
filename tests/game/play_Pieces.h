#pragma once
// Bare piece templates for the play tests: a Fruit root with "bounds" and a merge sensor, no physics unless asked.
#include <filesystem>
#include <string>

#include "tests/engine/TestEngine.h"

namespace play_test {

// Writes templates "bare/p0" .. "bare/p10" into `assets`/templates (one per tier). With `bodies`, every piece
// carries a kinematic root body with a disabled box collider and a sensor body with a disabled circle collider,
// as the real templates do.
void writeBarePieces(const std::filesystem::path& assets, bool bodies = false);

// A fresh assets folder holding the bare pieces.
std::filesystem::path barePieceAssets(bool bodies = false);

}  // namespace play_test
