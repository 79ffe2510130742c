#pragma once
// What the UI tests share: a component whose methods scene data binds to, and a few canvas helpers.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace uitest {

std::vector<std::string>& calls();

// Records every call made to it, with its argument.
class UiProbe : public engine::Component {
    MD_COMPONENT(UiProbe)
public:
    std::string label = "probe";
    void Hit() { calls().push_back(label + ".Hit"); }
    void HitWith(int n) { calls().push_back(label + ".HitWith(" + std::to_string(n) + ")"); }
    void OnValue(float v) { calls().push_back(label + ".OnValue(" + std::to_string(v).substr(0, 4) + ")"); }
    void OnToggle(bool on) { calls().push_back(label + std::string(".OnToggle(") + (on ? "on" : "off") + ")"); }
    void OnChanged() { calls().push_back(label + ".OnChanged"); }
};

void registerUiProbe();

}  // namespace uitest
