#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast callback owned by the raising class. Listeners are called in the order they subscribed; the list is
// copied when a raise begins (one added during the raise is not called by it, one removed during it is skipped);
// a listener whose owner is destroyed is gone.
template <class... Args>
class Broadcast {
public:
    using Fn = std::function<void(Args...)>;

    // Subscribes `method` of `owner`; the pair is the key for remove().
    template <class C>
    void add(C* owner, void (C::*method)(Args...)) {
        auto s = std::make_shared<Sub>();
        s->owner = Ref<Object>(static_cast<Object*>(owner));
        s->fn = [owner, method](Args... a) { (owner->*method)(a...); };
        s->key = keyOf(method);
        s->ownerId = owner;
        subs_.push_back(std::move(s));
    }
    template <class C>
    void remove(C* owner, void (C::*method)(Args...)) {
        Key k = keyOf(method);
        for (auto it = subs_.begin(); it != subs_.end(); ++it) {
            if ((*it)->ownerId == static_cast<const void*>(owner) && (*it)->key == k) {
                (*it)->removed = true;
                subs_.erase(it);
                return;
            }
        }
    }
    // A free-standing listener bound to an owner's lifetime; returns an id for removeById().
    uint64_t add(Object* owner, Fn fn) {
        auto s = std::make_shared<Sub>();
        s->owner = Ref<Object>(owner);
        s->fn = std::move(fn);
        s->ownerId = owner;
        uint64_t id = s->id = ++nextId_;
        subs_.push_back(std::move(s));
        return id;
    }
    void removeById(uint64_t id) {
        for (auto it = subs_.begin(); it != subs_.end(); ++it)
            if ((*it)->id == id) { (*it)->removed = true; subs_.erase(it); return; }
    }
    void removeOwner(const Object* owner) {
        for (auto it = subs_.begin(); it != subs_.end();) {
            if ((*it)->ownerId == static_cast<const void*>(owner)) { (*it)->removed = true; it = subs_.erase(it); }
            else ++it;
        }
    }

    void raise(Args... args) {
        if (subs_.empty()) return;
        prune();
        auto snapshot = subs_;
        for (auto& s : snapshot) {
            if (s->removed || !s->owner) continue;
            s->fn(args...);
        }
    }
    bool hasListeners() {
        prune();
        return !subs_.empty();
    }
    size_t listenerCount() {
        prune();
        return subs_.size();
    }
    void clear() {
        for (auto& s : subs_) s->removed = true;
        subs_.clear();
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Sub {
        Ref<Object> owner;
        const void* ownerId = nullptr;
        Fn fn;
        Key key{};
        uint64_t id = 0;
        bool removed = false;
    };
    template <class M>
    static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void prune() {
        for (auto it = subs_.begin(); it != subs_.end();) {
            if (!(*it)->owner) { (*it)->removed = true; it = subs_.erase(it); }
            else ++it;
        }
    }
    std::vector<std::shared_ptr<Sub>> subs_;
    uint64_t nextId_ = 0;
};

}  // namespace engine
