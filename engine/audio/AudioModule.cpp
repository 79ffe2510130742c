#include "engine/core/Engine.h"
namespace engine {
void registerAudioComponents() {}
void installAudio(Engine&) {}
}
