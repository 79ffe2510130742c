/*
 * Runs a ParticleSystem built from JSON for stretches of engine time and checks the count,
 * position, velocity and colour of its live particles. Each test builds its own engine, emits
 * through Emit() or Play(), advances time and reads particles() back. One test puts the Steer
 * component beside the system; it copies the particles out, changes them and writes them back
 * while the engine runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Steers every live particle along +x, through a reused buffer, as world effects do.
class Steer : public Component {
    MD_COMPONENT(Steer)
public:
    float speed = 3;
    void onUpdate() override {
        auto* ps = getComponent<ParticleSystem>();
        if (!ps) return;
        int n = ps->particleCount();
        // The buffer only grows, so it can be longer than the live count; got, not buffer.size(),
        // says how many entries are current.
        if (static_cast<int>(buffer.size()) < n) buffer.resize(static_cast<size_t>(n));
        int got = ps->getParticles(buffer);
        // Only the velocity is replaced; position, colour and the rest go back as getParticles()
        // delivered them.
        for (int i = 0; i < got; ++i) buffer[static_cast<size_t>(i)].velocity = {speed, 0, 0};
        ps->setParticles(buffer, got);
    }
    std::vector<Particle> buffer;
};
void Steer::describe(ClassBuilder<Steer>& c) { c.field("speed", &Steer::speed); }

const char* kStill = R"({"name": "Fx", "position": [1, 2, 0], "components": [{"type": "ParticleSystem", "burst": 0,
    "startSpeed": 2, "speedRandom": 0, "spreadAngle": 0, "gravity": [0, 0, 0], "shapeRadius": 0,
    "startLifetime": 1, "lifetimeRandom": 0, "startColor": "#ff0000", "endColor": "#0000ff00"}]})";

}  // namespace

TEST(RenderParticles, MoveOnScaledTimeAndExpire) {
    TestEngine t;
    auto* ps = t.build(kStill)[0]->getComponent<ParticleSystem>();
    ps->Emit(5);
    ASSERT_EQ(ps->particleCount(), 5);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, (Vec3{1, 2, 0}));
        EXPECT_NEAR(p.velocity.y, 2, 1e-4);  // spread 0: straight up
    }
    // At speed 2, half a second lifts the particles from y 2 to 3 and uses up half of their
    // one-second lifetime.
    t.seconds(0.5);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.position.y, 3, 0.05);
        EXPECT_NEAR(p.color.r, 0.5f, 0.05);  // halfway from red to clear blue
        EXPECT_NEAR(p.color.a, 0.5f, 0.05);
    }
    Time::setScale(0);
    t.seconds(2);
    EXPECT_EQ(ps->particleCount(), 5);  // frozen, not expired
    Time::setScale(1);
    // With the 0.5 seconds lived before the freeze this makes 1.1, past the lifetime of 1.
    t.seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(RenderParticles, PlayBurstsAndEmitsUntilStopped) {
    TestEngine t;
    auto* ps = t.build(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "burst": 4, "emissionRate": 60,
        "duration": 10, "startLifetime": 5, "maxParticles": 50}]})")[0]->getComponent<ParticleSystem>();
    EXPECT_EQ(ps->particleCount(), 0);  // not playing on its own
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);
    t.seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 4 + 30, 2);
    ps->Stop();
    int n = ps->particleCount();
    t.seconds(0.5);
    EXPECT_EQ(ps->particleCount(), n);
    t.seconds(2);
    // Only 3 seconds have passed since Play() and particles live for 5, so none has expired yet.
    EXPECT_EQ(ps->particleCount(), 50 > n ? n : 50);
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), 50);  // capped
}

TEST(RenderParticles, LiveParticlesAreRewrittenByAComponent) {
    ClassRegistry::add<Steer>("Steer");
    TestEngine t;
    SceneObject* o = t.build(kStill)[0];
    auto* ps = o->getComponent<ParticleSystem>();
    ps->Emit(10);
    o->addComponent<Steer>();
    t.seconds(0.5);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.velocity, (Vec3{3, 0, 0}));
        EXPECT_NEAR(p.position.x, 1 + 1.5f, 0.06);
    }
    // Writing back fewer than are live keeps only those.
    std::vector<Particle> some(3);
    ps->getParticles(some);
    ps->setParticles(some, 2);
    EXPECT_EQ(ps->particleCount(), 2);
    // The count rises from 2 to 3, so writing back can also add to what is live.
    ps->setParticles(some, 99);  // clamped to the buffer
    EXPECT_EQ(ps->particleCount(), 3);
}
