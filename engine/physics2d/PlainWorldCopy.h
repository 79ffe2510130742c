#pragma once
#include <memory>

namespace engine {

class Physics2DWorld;

// A plain Box2D copy of the engine's world as it stands (bodies, fixtures, masses, hinges), stepped with no engine
// work around it: the yardstick for benchmarks of whole game frames.
class PlainWorldCopy {
public:
    explicit PlainWorldCopy(Physics2DWorld& source);
    ~PlainWorldCopy();
    void step(float dt);
    int bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
