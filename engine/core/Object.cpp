#include "engine/core/Object.h"

namespace engine {

namespace {
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> v;
    return v;
}
}  // namespace

std::vector<uint32_t>& detail::HandleTable::generations() {
    // Never destroyed: an object left over at exit may still give its slot back.
    if (!table_) table_ = new std::vector<uint32_t>();
    return *table_;
}

Object::Object() {
    auto& gens = detail::HandleTable::generations();
    auto& free = freeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
        gens[slot_] += 1;  // dead -> live, never a generation a stale Ref holds
    } else {
        slot_ = static_cast<uint32_t>(gens.size());
        gens.push_back(1);
        detail::HandleTable::data_ = gens.data();
        detail::HandleTable::size_ = gens.size();
    }
    generation_ = gens[slot_];
}

Object::~Object() {
    auto& gens = detail::HandleTable::generations();
        gens[slot_] = generation_ + 1;
    freeSlots().push_back(slot_);
}

}  // namespace engine
