#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {

// The yardstick for the engine's physics step: a pile built and stepped with plain Box2D calls, shaped like the
// one the benchmark builds through components (a walled container; each piece a dynamic box with a dynamic
// circle sensor hinged at its centre). Kept here so Box2D stays inside this folder.
struct PileLayout {
    int pieces = 100;
    int columns = 10;
    Vec2 boxSize{0.8f, 0.8f};
    float sensorRadius = 0.5f;
    float pieceMass = 1.0f;
    float sensorMass = 0.1f;
    float spacing = 1.0f;
    float containerHalfWidth = 5.5f;
    float wallThickness = 1.0f;
    float wallHeight = 24.0f;
    // Where piece i starts (row by row from the floor up).
    Vec2 pieceStart(int i) const;
};

class ReferencePile {
public:
    explicit ReferencePile(const PileLayout& layout);
    ~ReferencePile();
    void step(float dt);
    // The pose of piece i's box, to check the two piles stay alike.
    Vec2 piecePosition(int i) const;
    int touchingContacts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
