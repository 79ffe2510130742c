#pragma once

namespace engine {
class Engine;
}

namespace engine::sdl {

// Puts the sound device behind the engine's audio module (the window calls this once, before the first scene).
// Without a device the game runs silent: one warning, and the silent backend stays.
bool installSdlAudio(Engine& engine);

}  // namespace engine::sdl
