#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// One entry: the calls bound in data for one kind of pointer event.
struct PointerEntry {
    PointerEventKind event = PointerEventKind::PointerDown;
    std::vector<UiCall> calls;
    static void describe(RecordBuilder<PointerEntry>& b);
};

// Pointer down, up, enter and exit on its object, bound to methods in data ("entries") or added by code. Calls
// bound in data take no argument (or their own "argument"); listeners added by code get the event. A pointer-up
// goes to the object that took that pointer's down, wherever it is released.
class PointerEntries : public Component, public PointerReceiver {
    MD_COMPONENT(PointerEntries)
public:
    std::vector<PointerEntry> entries;

    using Fn = std::function<void(const PointerEvent&)>;
    // `owner` (optional) ends the listener with its object: a destroyed owner is not called.
    uint64_t add(PointerEventKind kind, Fn fn, Object* owner = nullptr);
    void remove(uint64_t id);
    void removeAll() { listeners_.clear(); }

    void onPointerDown(const PointerEvent& e) override { fire(PointerEventKind::PointerDown, e); }
    void onPointerUp(const PointerEvent& e) override { fire(PointerEventKind::PointerUp, e); }
    void onPointerEnter(const PointerEvent& e) override { fire(PointerEventKind::PointerEnter, e); }
    void onPointerExit(const PointerEvent& e) override { fire(PointerEventKind::PointerExit, e); }

private:
    void fire(PointerEventKind kind, const PointerEvent& e);
    struct Listener {
        PointerEventKind kind;
        std::shared_ptr<Fn> fn;
        Ref<Object> owner;
        bool hasOwner = false;
        uint64_t id = 0;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
};

}  // namespace engine
