#include "engine/core/Engine.h"
namespace engine {
void registerUiComponents() {}
void installUi(Engine&) {}
}
