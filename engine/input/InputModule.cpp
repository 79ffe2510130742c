#include "engine/core/Engine.h"
namespace engine {
void installInput(Engine&) {}
}
