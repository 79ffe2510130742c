/*
 * Each frame copies the live particles into a buffer, points their velocities at the target and
 * writes them back.
 */
#include "game/world/ParticlesTowardsObject.h"

namespace game {

void ParticlesTowardsObject::describe(engine::ClassBuilder<ParticlesTowardsObject>& c) {
    c.field("target", &ParticlesTowardsObject::target)
        .field("speed", &ParticlesTowardsObject::speed)
        .field("particlesSystem", &ParticlesTowardsObject::particlesSystem);
}

void ParticlesTowardsObject::onStart() { particlesSystem = getComponent<engine::ParticleSystem>(); }

void ParticlesTowardsObject::onUpdate() {
    if (!target || !particlesSystem) return;
    int n = particlesSystem->particleCount();
    if (particles.size() < static_cast<size_t>(n)) particles = std::vector<engine::Particle>(static_cast<size_t>(n));
    n = particlesSystem->getParticles(particles);
    // The target is brought into this object's local space, where the particle positions are
    // subtracted from it; the resulting direction is turned by the object's rotation below.
    engine::Vec3 p = transform().inverseTransformPoint(target->transform().position());
    engine::Quat rotation = transform().rotation();
    for (int i = 0; i < n; ++i) {
        engine::Vec3 d = p - particles[i].position;
        float len = d.length();
        // A particle practically on the target gets zero velocity, which avoids dividing by a
        // length near zero.
        d = len > 0.00001f ? d / len : engine::Vec3{};
        particles[i].velocity = rotation.rotate(d) * speed;
    }
    particlesSystem->setParticles(particles, n);
}

}  // namespace game
