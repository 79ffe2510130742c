#pragma once
#include "engine/ui/Control.h"

namespace engine {

// A press and release over the same button clicks it. Calls bound in data ("onClick") and listeners added by
// code run in that order, from a copy of the lists taken when the click begins.
class Button : public Control {
    MD_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // A listener added by code; `owner` (optional) ends it with its object. Returns an id for removeListener.
    uint64_t addListener(std::function<void()> fn, Object* owner = nullptr) { return onClick.add(std::move(fn), owner); }
    void removeListener(uint64_t id) { onClick.remove(id); }
    // Drops every listener added by code; the calls bound in data stay.
    void removeAllListeners() { onClick.removeAll(); }

    // Clicks as a pointer would: nothing when the button does not react or is not active.
    bool click();

private:
    void Click() { click(); }
};

}  // namespace engine
