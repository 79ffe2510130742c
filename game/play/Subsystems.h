#pragma once
// Calls into subsystems that are written later (achievements, ads, the mix counter, audio) go through class and
// method names, so the play code carries no compile-time dependency on them. A missing receiver is logged once
// and the caller goes on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The first live component (active object, not marked for destruction) whose class is `className` or derives
// from it; null when there is none or the class is not registered.
engine::Component* findComponentByClass(std::string_view className);

// Invokes `method` on `target`. Returns false, with a warning logged once per class and method, when `target` is
// absent or has no such method.
bool invokeByName(engine::Component* target, std::string_view className, std::string_view method,
                  const std::vector<engine::Json>& args = {});

// findComponentByClass + invokeByName.
bool callSubsystem(std::string_view className, std::string_view method, const std::vector<engine::Json>& args = {});

}  // namespace game
