// The world-building scene's effects: flying oranges, the background fade, the shaker, particles drawn to a
// target, the coming-soon name, and the object animation triggers.
#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/world/ChangeMaterialColors.h"
#include "game/world/CoinSpawner.h"
#include "game/world/ObjectShaker.h"
#include "game/world/ParticlesTowardsObject.h"
#include "game/world/UnlockableObjectScript.h"
#include "tests/game/world_Support.h"

using namespace game;
using namespace world_test;

namespace {

// A destroyed object stays in the world's list until the removal is carried out, so marked ones
// are left out. Otherwise an orange that has arrived could still be counted.
int oranges() {
    int n = 0;
    for (auto& o : engine::world().objects())
        if (o->name() == "Orange" && !o->isMarkedForDestroy()) ++n;
    return n;
}

// Returns the first live orange in the world's order. Tests that follow one orange launch only
// one, so there is no doubt which it is.
engine::SceneObject* firstOrange() {
    for (auto& o : engine::world().objects())
        if (o->name() == "Orange" && !o->isMarkedForDestroy()) return o.get();
    return nullptr;
}

// SetUp opens the scene, but target stays null until the test calls place(), so that has to come
// before StartSpawning.
struct WorldSpawning : WorldFixture {
    CoinSpawner* spawner = nullptr;
    engine::SceneObject* target = nullptr;
    // A target `distance` units along x from the spawner, oranges appearing exactly on the spawner.
    void SetUp() override {
        open();
        spawner = engine::findFirst<CoinSpawner>();
        spawner->spawnRadius = 0;
        // With looping on, the sound can't run out by itself, so isPlaying changes only when the
        // spawner starts or stops it.
        spawner->getComponent<engine::SoundSource>()->setLoop(true);
    }
    void place(float distance) {
        target = eng.build(R"({"name": "Target", "components": [{"type": "ShapeRenderer", "size": [0.1, 0.1, 0.1]}]})")[0];
        target->transform().setPosition(spawner->transform().position() + engine::Vec3{distance, 0, 0});
    }
    bool sounding() { return spawner->getComponent<engine::SoundSource>()->isPlaying(); }
};

}  // namespace

TEST_F(WorldSpawning, AHeldRevealSpawnsOneOrangeASecondWithTheSoundLagging) {
    // 100 units at 5 a second take 20 s, so the count below is the number spawned.
    place(100);  // far: nothing arrives during the test
    spawner->StartSpawning(target);
    EXPECT_EQ(oranges(), 1) << "the first orange comes at once";
    eng.seconds(0.25);
    EXPECT_FALSE(sounding());
    eng.seconds(0.1);
    EXPECT_TRUE(sounding());
    // A second sequence would add an orange at once, and the total below would be more than 3.
    spawner->StartSpawning(target);  // again while spawning: no second sequence
    eng.seconds(2.15);               // 2.5 s in all
    // Oranges come at 0, 1 and 2 s. At 2.5 s the fourth is still half a second away.
    EXPECT_EQ(oranges(), 3);
    spawner->StopSpawning();
    // The sound outlasts the stop by about half a second: checked at 0.45 s, when it still plays,
    // and at 0.55 s, when it is silent.
    eng.seconds(0.45);
    EXPECT_TRUE(sounding());
    eng.seconds(0.1);
    EXPECT_FALSE(sounding());
    EXPECT_EQ(oranges(), 3);
    // A stop scheduled while idle could later silence the sound of a new round, so the pending
    // call must not exist.
    spawner->StopSpawning();  // idle: nothing, and no stop of the sound is scheduled
    EXPECT_FALSE(spawner->isCallPending("StopOrangeSound"));
}

TEST_F(WorldSpawning, AnOrangeFliesAnArcForItsDistanceOverItsSpeed) {
    place(10);  // 10 units at 5 a second: 2 s
    engine::Vec3 start = spawner->transform().position();
    spawner->StartSpawning(target);
    // The first orange is launched inside StartSpawning, so stopping right after it leaves exactly
    // one in flight.
    spawner->StopSpawning();
    engine::SceneObject* orange = firstOrange();
    ASSERT_NE(orange, nullptr);
    // A frame is 1/60 s, so 60 frames are 1 s, half of the flight: 5 of the 10 units along x and
    // the top of the arc, 2 units up.
    eng.frames(60);
    engine::Vec3 half = orange->transform().position();
    EXPECT_NEAR(half.x, start.x + 5, 1e-3);
    EXPECT_NEAR(half.y, start.y + 2, 1e-3) << "the arc's top, arcHeight above the line";
    engine::Quat turned = orange->transform().rotation();
    EXPECT_GT(engine::Quat::angle(turned, engine::Quat::identity()), 0.01f) << "it spins";
    // 118 frames make 1.97 s, so the orange is still flying. Three more make 121, just past 2 s,
    // and it must be gone.
    eng.frames(58);
    EXPECT_NE(firstOrange(), nullptr);
    eng.frames(3);
    EXPECT_EQ(firstOrange(), nullptr) << "destroyed on the first frame at or after 2 s";
}

// Flight time is distance over speed, and the three rounds cover its bad values: a distance of 0
// gives no time, a speed of 0 would divide by zero, and a speed of -3 gives a negative time. In
// each round the orange must be gone after one frame instead of hanging in the world for good.
TEST_F(WorldSpawning, AFlightWithNoDurationEndsAtOnce) {
    place(0);  // starts at the centre
    spawner->StartSpawning(target);
    spawner->StopSpawning();
    eng.frames(1);
    EXPECT_EQ(oranges(), 0);
    // The same target is moved 4 units away, so from here on the speed is the cause and not the
    // distance.
    target->transform().setPosition(spawner->transform().position() + engine::Vec3{4, 0, 0});
    spawner->moveSpeed = 0;
    spawner->StartSpawning(target);
    spawner->StopSpawning();
    eng.frames(1);
    EXPECT_EQ(oranges(), 0);
    spawner->moveSpeed = -3;
    spawner->StartSpawning(target);
    spawner->StopSpawning();
    eng.frames(1);
    EXPECT_EQ(oranges(), 0);
}

TEST_F(WorldSpawning, OrangesStopInMidAirWhenTheirTargetGoes) {
    place(10);
    spawner->StartSpawning(target);
    spawner->StopSpawning();
    eng.frames(20);
    engine::SceneObject* orange = firstOrange();
    ASSERT_NE(orange, nullptr);
    engine::destroy(target);
    // This frame lets the orange notice that its target is gone, so the position taken next is its
    // resting place.
    eng.frames(1);
    engine::Vec3 at = orange->transform().position();
    // Longer than the whole 2 s flight, so an orange that was still on its way would have arrived
    // and been destroyed.
    eng.seconds(3);
    // Compares the object itself, so a replacement at the same spot would not pass.
    ASSERT_EQ(firstOrange(), orange);
    EXPECT_NEAR(engine::Vec3::distance(orange->transform().position(), at), 0, 1e-4);
}

TEST_F(WorldFixture, BackgroundFadesToItsTargetsAndNamesWhatIsMissing) {
    open();
    // The fader names no object and so uses its default, "BgColor". That object is listed first in
    // the same build.
    auto built = eng.build(R"([
      {"name": "BgColor", "components": [{"type": "ShapeRenderer", "shape": "Quad",
         "materials": [{"colors": {"_TopColor": "#000000", "_BottomColor": "#FFFFFF"}}]}]},
      {"name": "Fader", "components": [{"type": "ChangeMaterialColors"}]}])");
    auto& m = built[0]->getComponent<engine::Renderer>()->material();
    EXPECT_EQ(m.getColor("_TopColor"), (engine::Color{0, 0, 0, 1})) << "the first step writes the start colours";
    // 9 frames are half of an 18-frame fade, which is 0.3 s. Top red rises from 0 to 1 and bottom
    // green falls from 1 to 0, so both are at 0.5 here.
    eng.frames(9);
    engine::Color mid = m.getColor("_TopColor");
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(m.getColor("_BottomColor").g, 0.5f, 1e-4);
    eng.frames(9);
    EXPECT_EQ(m.getColor("_TopColor"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(m.getColor("_BottomColor"), (engine::Color{0, 0, 1, 1}));

    // A duration of 0 sets the targets at once.
    m.setColor("_TopColor", {0, 1, 0, 1});
    auto quick = eng.build(R"({"name": "Quick", "components": [{"type": "ChangeMaterialColors", "duration": 0}]})");
    EXPECT_EQ(m.getColor("_TopColor"), (engine::Color{1, 0, 0, 1}));

    struct Case {
        const char* objects;
        const char* error;
    };
    // One case for each thing the fader needs: the object, its renderer, and both colour
    // properties. Flat has the top colour only, so having just one of them must be treated as an
    // error.
    const Case cases[] = {
        {R"({"name": "F", "components": [{"type": "ChangeMaterialColors", "objectName": "Nowhere"}]})",
         "Object with name Nowhere not found."},
        {R"([{"name": "Bare"}, {"name": "F", "components": [{"type": "ChangeMaterialColors", "objectName": "Bare"}]}])",
         "No Renderer found on object Bare"},
        {R"([{"name": "Flat", "components": [{"type": "ShapeRenderer", "materials": [{"colors": {"_TopColor": "#000000"}}]}]},
            {"name": "F", "components": [{"type": "ChangeMaterialColors", "objectName": "Flat"}]}])",
         "Material does not have the required TopColor and/or BottomColor properties."},
    };
    for (const Case& c : cases) {
        engine::Log::clear();
        auto objs = eng.build(c.objects);
        EXPECT_TRUE(engine::Log::contains(c.error, engine::LogLevel::Error)) << c.error;
        // Flat exists only in the last case, so the check is skipped before that. Its colour must
        // still be black: with one property missing, the other is not touched either.
        if (auto* flat = engine::findObject("Flat")) {
            EXPECT_EQ(flat->getComponent<engine::Renderer>()->material().getColor("_TopColor"), (engine::Color{0, 0, 0, 1}));
        }
    }
}

TEST_F(WorldFixture, TheShakerShakesAtStartAndAfterShakeAndHoldsItsPlaceOtherwise) {
    open();
    engine::Log::clear();
    auto* o = eng.build(R"({"name": "Crate", "position": [1, 2, 3], "components": [
        {"type": "ObjectShaker", "shakeCurve": 1}]})")[0];
    engine::Vec3 home{1, 2, 3};
    // A shaken position may fall close to home in any one frame, so a single clear move during the
    // run is enough.
    bool moved = false;
    for (int i = 0; i < 29; ++i) {
        eng.frames(1);
        float d = engine::Vec3::distance(o->transform().position(), home);
        EXPECT_LE(d, 0.1f + 1e-5);
        moved = moved || d > 1e-4;
    }
    EXPECT_TRUE(moved);
    // The shaker logs once for each frame it shakes, so the count gives the length of the run: all
    // 29 frames, after which the next few bring it to its end.
    EXPECT_EQ(engine::Log::count("shakein"), 29);
    eng.frames(3);
    EXPECT_EQ(o->transform().position(), home);
    // The shaker writes its start position even while it is idle, so a move made from outside
    // lasts only until the next frame.
    o->transform().setPosition({9, 9, 9});
    eng.frames(1);
    EXPECT_EQ(o->transform().position(), home) << "held at its start position";
    engine::Log::clear();
    o->getComponent<ObjectShaker>()->Shake();
    eng.frames(5);
    // Five frames give five entries, so Shake started a new run after the first one had ended.
    EXPECT_EQ(engine::Log::count("shakein"), 5);
}

TEST_F(WorldFixture, ParticlesAreSteeredToTheTargetWithAReusedBuffer) {
    open();
    // No gravity and a lifetime of 100 s leave steering as the one thing that changes the
    // velocities, and keep particles from expiring while they are counted.
    auto built = eng.build(R"([{"name": "Goal", "position": [0, 5, 0]},
        {"name": "Dust", "components": [
          {"type": "ParticleSystem", "burst": 10, "gravity": [0, 0, 0], "startLifetime": 100, "shapeRadius": 1},
          {"type": "ParticlesTowardsObject", "target": "Goal", "speed": 2}]}])");
    auto* ps = built[1]->getComponent<engine::ParticleSystem>();
    auto* steer = built[1]->getComponent<ParticlesTowardsObject>();
    ps->Play();
    eng.frames(1);
    EXPECT_EQ(steer->BufferSize(), 10u);
    for (const auto& p : ps->particles()) {
        // The wanted velocity points from the particle to the goal with length 2, the set speed.
        // The tolerance covers the small step a particle may have made since its velocity was set.
        engine::Vec3 want = (engine::Vec3{0, 5, 0} - p.position).normalized() * 2;
        EXPECT_NEAR(engine::Vec3::distance(p.velocity, want), 0, 0.05f);
    }
    // 10 particles plus 40 make 50, more than the buffer holds, so it has to grow.
    ps->Emit(40);
    eng.frames(1);
    EXPECT_EQ(steer->BufferSize(), 50u);
    // A copy, because setParticles replaces the list these ten are taken from.
    std::vector<engine::Particle> ten(ps->particles().begin(), ps->particles().begin() + 10);
    ten[0].position = {0, 5, 0};  // already at the target
    ps->setParticles(ten, 10);
    eng.frames(1);
    EXPECT_EQ(steer->BufferSize(), 50u) << "the larger buffer stays";
    ASSERT_EQ(ps->particleCount(), 10);
    // At the target the direction has no length. The velocity must come out as 0; a division by
    // that length would give NaN, which fails this comparison too.
    EXPECT_LT(ps->particles()[0].velocity.length(), 1e-4);
}

TEST_F(WorldFixture, TheComingSoonNameGoesIntoTheAreaLabelWhenThereIsOne) {
    open("WOne");
    eng.build(R"({"name": "Soon", "components": [{"type": "NameOfComingSoon", "nameOfArea": "Soon here"}]})");
    // No frame has run since the build, so the name is written as the object starts.
    EXPECT_EQ(engine::findObject("Canvas/NameOfArea")->getComponent<engine::Text>()->getText(), "Soon here");
    // From here on the scene has no area label, and a second name has to start without one.
    engine::destroy(engine::findObject("Canvas/NameOfArea"));
    eng.frames(1);
    eng.build(R"({"name": "Soon2", "components": [{"type": "NameOfComingSoon", "nameOfArea": "x"}]})");
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Error));
}

// The three trees separate two ways of finding controllers. Active reaches the object and its
// direct children, even inactive ones. Moving reaches any depth, but leaves out a child that was
// inactive at creation and sets only a trigger declared with exactly that name.
TEST_F(WorldFixture, ObjectTriggersReachTheirControllersAndMovingOnlyDeclaredTriggers) {
    open();
    auto built = eng.build(R"([
      {"name": "Deep", "components": [{"type": "UnlockableObjectScript"}], "children": [
        {"name": "Mid", "children": [{"name": "Grand", "components": [
          {"type": "AnimationController", "controller": "w/obj"}]}]}]},
      {"name": "Three", "components": [{"type": "AnimationController", "controller": "w/obj"},
                                       {"type": "UnlockableObjectScript"}], "children": [
        {"name": "A", "components": [{"type": "AnimationController", "controller": "w/obj"}]},
        {"name": "B", "active": false, "components": [{"type": "AnimationController", "controller": "w/obj"}]}]},
      {"name": "Odd", "components": [{"type": "AnimationController", "controller": "w/boolMoving"},
                                     {"type": "UnlockableObjectScript"}], "children": [
        {"name": "Lower", "components": [{"type": "AnimationController", "controller": "w/lowerMoving"}]}]}])");
    auto ctl = [](engine::SceneObject* o) { return o->getComponent<engine::AnimationController>(); };

    engine::Log::clear();
    auto* deep = built[0]->getComponent<UnlockableObjectScript>();
    // Deep has its only controller two levels down, out of reach for Active, so the call finds
    // nothing and warns.
    deep->Active();
    EXPECT_TRUE(engine::Log::contains("neither the object nor its direct children", engine::LogLevel::Warning));
    engine::SceneObject* grand = built[0]->find("Mid/Grand");
    EXPECT_FALSE(ctl(grand)->isTriggerSet("Active"));
    deep->Moving();
    EXPECT_TRUE(ctl(grand)->isTriggerSet("Moving")) << "Moving reaches any depth";

    built[1]->getComponent<UnlockableObjectScript>()->Active();
    EXPECT_TRUE(ctl(built[1])->isTriggerSet("Active"));
    EXPECT_TRUE(ctl(built[1]->child("A"))->isTriggerSet("Active"));
    EXPECT_TRUE(ctl(built[1]->child("B"))->isTriggerSet("Active")) << "an inactive direct child counts";
    // B has just received Active, so its missing Moving shows that the two calls do not share one
    // list of controllers.
    built[1]->getComponent<UnlockableObjectScript>()->Moving();
    EXPECT_FALSE(ctl(built[1]->child("B"))->isTriggerSet("Moving")) << "inactive at creation: no Moving";

    engine::Log::clear();
    // Both controllers are within reach here, but neither declares a trigger named "Moving", so
    // each must be passed over and left unchanged.
    built[2]->getComponent<UnlockableObjectScript>()->Moving();
    EXPECT_FALSE(ctl(built[2])->GetBool("Moving")) << "a bool named Moving is not a trigger";
    EXPECT_FALSE(ctl(built[2]->child("Lower"))->isTriggerSet("moving")) << "names match with their case";
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Warning));
}
