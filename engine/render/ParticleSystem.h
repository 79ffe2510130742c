#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct Particle {
    Vec3 position;  // in the system's simulation space
    Vec3 velocity;  // units per second
    float remainingLifetime = 1;
    float startLifetime = 1;
    float size = 0.1f;  // diameter in world units
    float startSize = 0.1f;
    Color color;  // current colour (written by the simulation from start and end colours unless changed)
    Color startColor;
    static void describe(RecordBuilder<Particle>& b);
};

enum class SimulationSpace : int32_t { Local, World };
const EnumNames& describeEnum(SimulationSpace*);

// Simple round particles on scaled time. Live particles can be read and written back by components.
class ParticleSystem : public Renderer {
    MD_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = false;
    bool looping = false;
    float duration = 1;         // seconds of emission per cycle
    float emissionRate = 0;     // particles per second while playing
    int burst = 10;             // emitted at once when play starts
    int maxParticles = 200;
    float startLifetime = 1;
    float lifetimeRandom = 0.2f;   // fraction of variation
    float startSpeed = 2;
    float speedRandom = 0.5f;
    float startSize = 0.15f;
    float endSizeFactor = 0.3f;    // size at the end of life, as a factor of the start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    Vec3 gravity{0, -2, 0};
    float shapeRadius = 0.1f;      // particles start inside this sphere
    float spreadAngle = 180;       // around +y: 180 goes every way
    float drag = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;

    void Play();
    // Stops emitting; live particles run out unless cleared.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to buffer.size() live particles into `buffer` and answers how many were copied.
    int getParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles with the first `count` of `buffer` (a count beyond its size is clamped).
    void setParticles(const std::vector<Particle>& buffer, int count);
    const std::vector<Particle>& particles() const { return particles_; }

    void simulate(float dt);

    void onEnable() override;
    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;
    Color color() const override { return startColor; }
    void setColor(Color c) override { startColor = c; }

private:
    Particle spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
    std::mt19937 rng_{1};
    bool seeded_ = false;
};

}  // namespace engine
