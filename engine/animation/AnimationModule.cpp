#include "engine/core/Engine.h"
namespace engine {
void registerAnimationComponents() {}
void installAnimation(Engine&) {}
}
