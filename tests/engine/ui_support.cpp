/*
 * Gives the UI tests a component that scene data can call by method name; its calls land in one
 * shared list, which tests clear first and read afterwards.
 */
#include "tests/engine/ui_support.h"

namespace uitest {

std::vector<std::string>& calls() {
    static std::vector<std::string> v;
    return v;
}

void UiProbe::describe(engine::ClassBuilder<UiProbe>& c) {
    c.field("label", &UiProbe::label)
        .method("Hit", &UiProbe::Hit)
        .method("HitWith", &UiProbe::HitWith)
        .method("OnValue", &UiProbe::OnValue)
        .method("OnToggle", &UiProbe::OnToggle)
        .method("OnChanged", &UiProbe::OnChanged);
}

void registerUiProbe() { engine::ClassRegistry::add<UiProbe>("UiProbe"); }

}  // namespace uitest
