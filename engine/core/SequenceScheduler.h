#pragma once
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

struct Clock;

class SequenceScheduler {
public:
    SequenceHandle start(Component* owner, Sequence&& seq);
    void stop(const std::shared_ptr<SequenceState>& state);
    void stopOwnedBy(const Component* owner);
    // Seconds and next-frame waits that are due.
    void runDue(const Clock& clock);
    void runEndOfFrame(const Clock& clock);
    void clear();
    size_t size() const { return states_.size(); }

    // Called by the awaiter while its coroutine suspends.
    void suspend(SequenceState& state, WaitKind kind, double seconds);

private:
    void resume(const std::shared_ptr<SequenceState>& s);
    void reap();
    std::vector<std::shared_ptr<SequenceState>> states_;
    uint64_t nextId_ = 0;
};

}  // namespace engine
