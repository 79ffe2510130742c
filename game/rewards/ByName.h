#pragma once
// Reaching game classes written elsewhere by their registered names, so this folder carries no compile-time
// dependency on them.
#include <string_view>

#include "engine/core/Component.h"

namespace game::byname {

// The live component held by a static reference field of a registered class (a singleton holder), or null.
engine::Component* staticHolder(std::string_view className, std::string_view field);
// A bool field of `c`; `fallback` when it has none.
bool boolField(const engine::Component& c, std::string_view field, bool fallback = false);
// Calls an argument-less method by name; false (with a warning) when it cannot.
bool call(engine::Component& c, std::string_view method);

}  // namespace game::byname
