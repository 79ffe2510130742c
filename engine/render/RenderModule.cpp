#include "engine/core/Engine.h"
namespace engine {
void registerRenderComponents() {}
void installRender(Engine&) {}
}
