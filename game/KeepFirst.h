#pragma once
#include "engine/core/Engine.h"

namespace game {

// The first holder of a class keeps its `Instance`; a newcomer (a scene loaded again, a second copy in the data)
// takes its whole object away at the end of the frame. Returns whether `self` is the holder.
template <class T>
bool keepFirst(engine::Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        engine::destroy(&self.object());
        return false;
    }
    instance = &self;
    return true;
}

}  // namespace game
