/*
 * Spawns, ages, moves and draws round particles held in one vector. Play starts a cycle with a
 * burst; simulate then moves live particles, removes expired ones and emits new ones while
 * playing. Positions are stored in world or local space as chosen at spawn, and drawing and bounds
 * apply the transform just for local ones. Emission paths share one capacity check and one random
 * stream per system.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

// The pointer argument is unused; its type selects the overload.
const EnumNames& describeEnum(SimulationSpace*) {
    static EnumNames n{{{"Local", 0}, {"World", 1}}};
    return n;
}

void Particle::describe(RecordBuilder<Particle>& b) {
    b.field("position", &Particle::position)
        .field("velocity", &Particle::velocity)
        .field("remainingLifetime", &Particle::remainingLifetime)
        .field("startLifetime", &Particle::startLifetime)
        .field("size", &Particle::size)
        .field("startSize", &Particle::startSize)
        .field("color", &Particle::color)
        .field("startColor", &Particle::startColor);
}

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
    c.base<Renderer>();
    c.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burst", &ParticleSystem::burst)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("speedRandom", &ParticleSystem::speedRandom)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("drag", &ParticleSystem::drag)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear)
        .method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::onEnable() {
    if (!seeded_) {
        // Each system its own stream, so particles never disturb the game's random sequence.
        static uint32_t counter = 0;
        // The multiplier is odd, so different counter values give different seeds. Seeds follow
        // the order in which systems are first seeded.
        rng_.seed(0x9E3779B9u ^ (++counter * 2654435761u));
        // Must be set before Play() below, which calls back here while the system is unseeded.
        seeded_ = true;
    }
    if (playOnAwake && !playing_) Play();
}

// Restarts the cycle even when already playing; live particles stay and a new burst joins them.
void ParticleSystem::Play() {
    if (!seeded_) onEnable();
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }
// Leaves playing_ alone, so a playing system goes on emitting.
void ParticleSystem::Clear() { particles_.clear(); }

Particle ParticleSystem::spawn() {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    Particle p;
    // Direction: within spreadAngle of +y (in the system's space).
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    // A uniform z between cosMax and 1 spreads directions evenly over the cone's cap. An angle of
    // 180 gives z from -1 to 1; an angle of 0 gives straight up.
    float z = 1 - u(rng_) * (1 - cosMax);
    float phi = 2 * kPi * u(rng_);
    // Rounding may push 1 - z * z slightly below zero, which would make the root NaN.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir{r * std::cos(phi), z, r * std::sin(phi)};
    // The play field is flat: keep most of the motion in x-y.
    dir.z *= 0.2f;
    // Flattening shortened the vector; without this, speed would depend on direction.
    dir = dir.normalized();
    Vec3 offset{u(rng_) * 2 - 1, u(rng_) * 2 - 1, 0};
    // Corners of the random square are pulled to the unit circle, so the scaled offset stays
    // within shapeRadius, in the x-y plane.
    if (offset.lengthSquared() > 1) offset = offset.normalized();
    offset = offset * (shapeRadius * u(rng_));
    // The random term runs from -1 to 1: speed 2 with variation 0.5 gives 1 to 3.
    float speed = startSpeed * (1 + speedRandom * (u(rng_) * 2 - 1));
    // The floor keeps simulate from dividing by a zero lifetime.
    p.startLifetime = std::max(0.01f, startLifetime * (1 + lifetimeRandom * (u(rng_) * 2 - 1)));
    p.remainingLifetime = p.startLifetime;
    p.startSize = p.size = startSize;
    p.startColor = p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
        Quat q = transform().rotation();
        // Position and rotation are fixed in at birth, so moving the system later doesn't drag
        // these particles along.
        p.position = transform().position() + q.rotate(offset);
        p.velocity = q.rotate(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    return p;
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) onEnable();
    count = std::clamp(count, 0, 100000);
    // Particles beyond the room are dropped, not queued: with 195 live and a maximum of 200, a
    // burst of 10 adds 5. The room is negative before the clamp if the maximum was lowered below
    // the live count.
    int room = std::max(0, maxParticles - particleCount());
    for (int i = 0; i < std::min(count, room); ++i) particles_.push_back(spawn());
}

// The caller sizes `buffer` first; an empty one receives nothing.
int ParticleSystem::getParticles(std::vector<Particle>& buffer) const {
    size_t n = std::min(buffer.size(), particles_.size());
    std::copy(particles_.begin(), particles_.begin() + static_cast<long>(n), buffer.begin());
    return static_cast<int>(n);
}

// A negative count clears the system, and maxParticles isn't applied here. Written particles need
// a non-zero startLifetime, since simulate divides by it.
void ParticleSystem::setParticles(const std::vector<Particle>& buffer, int count) {
    size_t n = static_cast<size_t>(std::clamp(count, 0, static_cast<int>(buffer.size())));
    particles_.assign(buffer.begin(), buffer.begin() + static_cast<long>(n));
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        // The floor stops strong drag from reversing motion: drag 5 over 0.5 s would give a factor
        // of -1.5.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        float t = 1 - clamp01(p.remainingLifetime / p.startLifetime);
        // Recomputed from startColor each step, so an edit to `color` lasts until the next step.
        // Scaling the end alpha by the start alpha keeps a faint particle faint.
        p.color = Color::lerp(p.startColor, endColor * Color{1, 1, 1, p.startColor.a}, t);
        p.size = p.startSize * lerp(1.0f, endSizeFactor, t);
    }
    // Done before the playing check, so particles also expire after Stop, and before emission, so
    // freed places can be refilled.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;
    playTime_ += dt;
    if (emissionRate > 0) {
        // The fraction carries over: rate 10 at 0.016 s adds 0.16 a step, so the seventh step
        // reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += emissionRate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (playTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so 1.02 s of a 1 s cycle continues at 0.02. The minimum avoids
            // a zero divisor.
            playTime_ = std::fmod(playTime_, std::max(duration, 0.001f));
            Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

Bounds ParticleSystem::bounds() const {
    Affine m = Affine::of(transform());
    bool local = simulationSpace == SimulationSpace::Local;
    // Starting at the system's own position gives a valid box with no particles.
    Bounds b{transform().position(), {}};
    for (const Particle& p : particles_) b.encapsulate(local ? m.point(p.position) : p.position);
    return b;
}

void ParticleSystem::draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Camera& cam = ctx.camera;
    Affine m = Affine::of(transform());
    bool local = simulationSpace == SimulationSpace::Local;
    for (const Particle& p : particles_) {
        Vec3 w = local ? m.point(p.position) : p.position;
        Vec3 s = cam.worldToScreen(w);
        // Skips just this particle when it is nearer than the near plane.
        if (!cam.orthographic && s.z < cam.nearClipPlane) continue;
        float r = p.size * 0.5f * cam.pixelsPerUnit(s.z);
        // Specks under 0.3 pixels are skipped; those from 0.3 to 0.75 are drawn at 0.75 to stay
        // visible.
        if (r < 0.3f) continue;
        ctx.list.addCircle({s.x, s.y}, std::max(r, 0.75f), shaded(p.color), true);
    }
}

}  // namespace engine
