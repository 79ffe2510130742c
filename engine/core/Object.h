#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Every object and component has a slot in one process-wide handle table. A slot's generation is bumped when its
// owner is really destroyed, so a Ref to it reads as absent from then on, and a reused slot never aliases.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

namespace detail {
struct HandleTable {
    static std::vector<uint32_t>& generations();
    // Inline: every Ref read asks it (contact reports thousands of times a frame), so it reads a plain view of
    // the table that the table's owner keeps current whenever the table grows. Empty until the first object.
    static bool alive(uint32_t slot, uint32_t generation) { return slot < size_ && data_[slot] == generation; }
    static inline std::vector<uint32_t>* table_ = nullptr;
    static inline const uint32_t* data_ = nullptr;
    static inline size_t size_ = 0;
};
}  // namespace detail

// A weak, generation-checked reference. Reads as absent once the target is destroyed (removed at the end of a
// frame, not merely marked).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { assign(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        assign(static_cast<T*>(other.get()));
    }

    T* get() const { return ptr_ && detail::HandleTable::alive(slot_, generation_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { ptr_ = nullptr; slot_ = generation_ = 0; }
    // Ignores liveness: the identity a Ref was made from, for bookkeeping keyed by target.
    const void* identity() const { return ptr_; }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    void assign(T* p) {
        ptr_ = p;
        if (p) {
            const Object* o = static_cast<const Object*>(p);
            slot_ = o->handleSlot();
            generation_ = o->handleGeneration();
        }
    }
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
