#pragma once
#include <algorithm>

namespace engine {

// Asks for the cache lines from `first` to `last`, both included, a span of at most 128 bytes. The walks that
// visit every body, pair or component each frame call it a few places ahead: what the last physics step pushed
// out of the cache then comes back while the earlier ones are worked on, instead of each miss waiting behind the
// one before. No branch: a loop over a span's lines would mispredict on every alignment change.
inline void prefetch(const void* first, const void* last) {
    const char* f = static_cast<const char*>(first);
    const char* l = static_cast<const char*>(last);
    __builtin_prefetch(f);
    __builtin_prefetch(std::min(f + 64, l));
    __builtin_prefetch(l);
}

inline void prefetch(const void* p) { __builtin_prefetch(p); }

}  // namespace engine
