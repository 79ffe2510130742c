#include "engine/ui/PointerEntries.h"

namespace engine {

void PointerEntry::describe(RecordBuilder<PointerEntry>& b) {
    b.field("event", &PointerEntry::event).field("calls", &PointerEntry::calls);
}

void PointerEntries::describe(ClassBuilder<PointerEntries>& c) { c.field("entries", &PointerEntries::entries); }

uint64_t PointerEntries::add(PointerEventKind kind, Fn fn, Object* owner) {
    Listener l;
    l.kind = kind;
    l.fn = std::make_shared<Fn>(std::move(fn));
    l.owner = Ref<Object>(owner);
    l.hasOwner = owner != nullptr;
    l.id = ++nextId_;
    listeners_.push_back(std::move(l));
    return nextId_;
}

void PointerEntries::remove(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void PointerEntries::fire(PointerEventKind kind, const PointerEvent& e) {
    // An exit still arrives when the object was hidden under the pointer (the enter was counted).
    if (kind != PointerEventKind::PointerExit && !isActiveAndEnabled()) return;
    // Copies, so an entry may add or remove entries while it runs.
    std::vector<PointerEntry> data = entries;
    std::vector<Listener> code = listeners_;
    std::string owner = object().path();
    for (auto& entry : data)
        if (entry.event == kind)
            for (auto& call : entry.calls) call.invoke(nullptr, owner);
    for (auto& l : code) {
        if (l.kind != kind || (l.hasOwner && !l.owner)) continue;
        (*l.fn)(e);
    }
}

}  // namespace engine
