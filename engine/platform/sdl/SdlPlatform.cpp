#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
namespace engine::sdl {
bool windowAvailable() { return false; }
int runWindow(Engine&, const WindowOptions&) { return 1; }
void installHeadless(Engine&, const WindowOptions&) {}
}
