#pragma once
// Component lookups on the hot paths (contact reports, the per-frame dead-line walk): classes are compared by their
// reflected description instead of a dynamic_cast per component.
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

template <class T>
T* componentOf(const engine::SceneObject& o) {
    if constexpr (std::is_final_v<T>) return static_cast<T*>(o.componentOfExactClass(T::staticClass()));
    else return static_cast<T*>(o.componentOfClass(T::staticClass()));
}

}  // namespace game
