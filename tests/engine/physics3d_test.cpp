// 3D physics: falling and resting, scale, kinematic and static switches, contact-begin reports and handlers that
// change the world, scene settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/Contact3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/SphereCollider.h"
#include "tests/engine/TestEngine.h"

using namespace engine;

namespace {

// Records every contact that begins, with the step it came in.
class Contact3DProbe : public Component {
    MD_COMPONENT(Contact3DProbe)
public:
    struct Event {
        std::string other;
        uint64_t step;
        // A copy of the report, kept so a test can look at it after the step. The pointers inside
        // still refer to engine objects, so read them only while those objects exist.
        Contact3D contact;
    };
    std::vector<Event> events;
    std::function<void(Contact3DProbe&, const Contact3D&)> react;

    void onContactEnter3D(const Contact3D& c) override {
        // Stamping the step count lets a test compare two probes and see that both sides were told
        // in the same step. A report without an object is filed under "?".
        events.push_back({c.object ? c.object->name() : "?", Physics3DWorld::get()->stepCount(), c});
        if (react) react(*this, c);
    }
    int count(const std::string& other) const {
        int n = 0;
        for (auto& e : events) n += e.other == other;
        return n;
    }
};

void Contact3DProbe::describe(ClassBuilder<Contact3DProbe>&) {}

class Physics3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry::add<Contact3DProbe>("Contact3DProbe");
        ASSERT_NE(eng->module<Physics3DWorld>(), nullptr);
    }
    testing_support::TestEngine eng;

    Physics3DWorld& phys() { return *eng->module<Physics3DWorld>(); }
    // A frame exactly one fixed delta long runs one physics step, so n is also the number of
    // steps. At 50 steps a second, steps(100) is two seconds of simulation.
    void steps(int n) { eng.frames(n, Clock::kFixedDelta); }
    SceneObject* one(const std::string& json) {
        auto roots = eng.build(json);
        return roots.empty() ? nullptr : roots[0];
    }
    // A static floor (a collider with no body) whose top is y = 0.
    SceneObject* floor() {
        // The box is 1 high and centred at -0.5, so it spans -1 to 0 in y; 40 wide, it reaches
        // from -20 to 20 in x and z. The probe lets tests read the report given to a side without
        // a body.
        return one(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider3D", "size": [40, 1, 40]}, {"type": "Contact3DProbe"}]})");
    }
    // Text in extra goes into the Body3D entry right after its type, so it must begin with a comma
    // to keep the JSON valid. The collider keeps its default size, which the tests take as one
    // unit across.
    SceneObject* body(const std::string& name, Vec3 at, const std::string& collider = "BoxCollider3D",
                      const std::string& extra = "") {
        return one(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," +
                   std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "components": [
            {"type": "Body3D")" + extra + R"(}, {"type": ")" + collider + R"("}, {"type": "Contact3DProbe"}]})");
    }
    static Contact3DProbe* probe(SceneObject* o) { return o->getComponent<Contact3DProbe>(); }
};

}  // namespace

TEST_F(Physics3DTest, BodiesFallAndComeToRestOnAStaticFloor) {
    struct Case {
        const char* collider;
        const char* scale;
        float restY;  // half the height, scaled
    } cases[] = {
        {"BoxCollider3D", "[1, 1, 1]", 0.5f},
        {"SphereCollider", "[1, 1, 1]", 0.5f},
        {"BoxCollider3D", "[2, 0.5, 1]", 0.25f},
        {"SphereCollider", "[0.5, 2, 0.5]", 1.0f},  // a sphere takes the largest axis
    };
    floor();
    // The pieces land at x = -15, -5, 5 and 15: on the floor, and far enough apart that the
    // earlier ones, which stay in the world, don't touch the new one.
    float x = -15;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.collider) + " " + c.scale);
        SceneObject* o = one(std::string(R"({"name": "Piece", "position": [)") + std::to_string(x) +
                             R"(, 3, 0], "scale": )" + c.scale + R"(, "components": [
            {"type": "Body3D"}, {"type": ")" + c.collider + R"(", "rollingFriction": 0.1}]})");
        x += 10;
        // 0.4 seconds of free fall is about 0.8 units, from 3 down to 2.2 at nearly 4 units a
        // second, so both bounds below have room while the piece is still in the air.
        steps(20);
        EXPECT_LT(o->transform().position().y, 2.5f);  // falling
        EXPECT_LT(o->getComponent<Body3D>()->velocity().y, -1.0f);
        steps(250);
        EXPECT_NEAR(o->transform().position().y, c.restY, 0.03f);
        EXPECT_NEAR(o->getComponent<Body3D>()->velocity().length(), 0.0f, 0.05f);
        EXPECT_TRUE(o->getComponent<Body3D>()->isSleeping());
    }
}

TEST_F(Physics3DTest, ContactBeginsOnceForBothSidesAndAgainOnlyAfterParting) {
    SceneObject* fl = floor();
    SceneObject* b = body("Box", {0, 1, 0});
    // The box starts with its underside 0.5 above the floor and lands after about 16 steps. It
    // lies there for the remaining ones, which must add no further report.
    steps(100);
    ASSERT_EQ(probe(b)->count("Floor"), 1);
    ASSERT_EQ(probe(fl)->count("Box"), 1);
    EXPECT_EQ(probe(b)->events[0].step, probe(fl)->events[0].step);  // in the same step
    EXPECT_EQ(phys().touchingPairCount(), 1u);

    // What each side is told: the other object, its body and collider, and which way it is pushed.
    const Contact3D& onBox = probe(b)->events[0].contact;
    EXPECT_EQ(onBox.object, fl);
    EXPECT_EQ(onBox.body, nullptr);
    EXPECT_EQ(onBox.collider, fl->getComponent<BoxCollider3D>());
    EXPECT_EQ(onBox.ownBody, b->getComponent<Body3D>());
    EXPECT_NEAR(onBox.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onBox.point.y, 0.0f, 0.05f);
    // These references point into the probes' vectors, where a later report may move the elements,
    // so they are read before the box is dropped again.
    const Contact3D& onFloor = probe(fl)->events[0].contact;
    EXPECT_EQ(onFloor.body, b->getComponent<Body3D>());
    EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);
    EXPECT_GT(onFloor.relativeVelocity.y, -10.0f);

    // Lifted clear and dropped again: a second begin, one only.
    b->transform().setPosition({0, 2, 0});
    // Five steps are enough for the pair to be dropped, while the box, released 1.5 above the
    // floor, is still high in the air.
    steps(5);
    EXPECT_EQ(phys().touchingPairCount(), 0u);
    steps(100);
    EXPECT_EQ(probe(b)->count("Floor"), 2);
    EXPECT_EQ(probe(fl)->count("Box"), 2);
}

TEST_F(Physics3DTest, KinematicAndStaticBodiesStayPutAndDynamicFallsAgain) {
    struct Case {
        BodyType3D type;
    } cases[] = {{BodyType3D::Kinematic}, {BodyType3D::Static}};
    floor();
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SceneObject* o = body("Held", {0, 6, 0});
        auto* b = o->getComponent<Body3D>();
        b->setAngularVelocity({0, 0, 90});
        steps(10);  // moving by now
        b->setBodyType(c.type);
        EXPECT_EQ(b->velocity(), Vec3{});
        const Vec3 where = o->transform().position();
        const Quat turned = o->transform().rotation();
        steps(60);
        // Compared exactly, not with a tolerance: a body that is held must not drift even by a
        // rounding error.
        EXPECT_EQ(o->transform().position(), where);
        EXPECT_EQ(o->transform().rotation(), turned);
        b->setVelocity({1, 0, 0});  // refused: only the object moves it
        steps(5);
        EXPECT_EQ(o->transform().position(), where);

        // Moved and turned level by code it follows, and a dynamic body lands on it.
        o->transform().setPositionAndRotation({0, 2, 0}, Quat{});
        SceneObject* rider = body("Rider", {0, 3.5f, 0});
        steps(120);
        EXPECT_EQ(o->transform().position(), (Vec3{0, 2, 0}));
        EXPECT_NEAR(rider->transform().position().y, 3.0f, 0.05f);

        // Dynamic again: it falls (and takes the rider with it).
        b->setBodyType(BodyType3D::Dynamic);
        steps(150);
        EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);
        destroy(o);
        destroy(rider);
        // destroy only marks the objects; one more frame takes them out, so the next case starts
        // at the same spot without leftovers.
        steps(1);
    }
}

TEST_F(Physics3DTest, HandlersMayDestroyDisableAndCreateBodiesDuringTheDelivery) {
    floor();
    // The undersides start 0.1 above the floor, so both boxes touch down around the seventh step
    // and their handlers run within the ten steps below.
    SceneObject* bomb = body("Bomb", {-3, 0.6f, 0});
    SceneObject* shy = body("Shy", {3, 0.6f, 0});
    SceneObject* spawned = nullptr;
    int bombReports = 0;
    probe(bomb)->react = [&](Contact3DProbe& self, const Contact3D&) {
        ++bombReports;
        destroy(&self.object());
        // Marked, but physical until the end of the frame.
        EXPECT_TRUE(self.object().getComponent<Body3D>()->isInWorld());
        spawned = one(R"({"name": "Spawned", "position": [0, 2, 0], "components": [
            {"type": "Body3D", "bodyType": "Static"}, {"type": "SphereCollider"}, {"type": "Contact3DProbe"}]})");
        // The new body changes from Static to Dynamic inside the same delivery, so creation and a
        // change of type are both exercised while reports are going out.
        spawned->getComponent<Body3D>()->setBodyType(BodyType3D::Dynamic);
    };
    probe(shy)->react = [&](Contact3DProbe& self, const Contact3D&) {
        self.object().getComponent<Body3D>()->setEnabled(false);
        self.object().getComponent<BoxCollider3D>()->setEnabled(false);
    };
    const size_t before = phys().bodyCount();
    steps(10);
    EXPECT_EQ(bombReports, 1);
    EXPECT_EQ(findObject("Bomb"), nullptr);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(phys().bodyCount(), before - 2 + 1);  // bomb gone, shy out, spawned in
    steps(100);
    EXPECT_NEAR(spawned->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(probe(spawned)->count("Floor"), 1);
    // Taken out of the world, the shy box stays where it was and reports nothing more.
    const Vec3 shyAt = shy->transform().position();
    steps(20);
    EXPECT_EQ(shy->transform().position(), shyAt);
    EXPECT_EQ(probe(shy)->count("Floor"), 1);
    // Back in: it goes on from where it is.
    shy->getComponent<BoxCollider3D>()->setEnabled(true);
    shy->getComponent<Body3D>()->setEnabled(true);
    steps(60);
    EXPECT_NEAR(shy->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Physics3DTest, ObjectDestroyedBetweenStepsLeavesTheWorldAtTheFrameEnd) {
    floor();
    SceneObject* a = body("A", {0, 0.5f, 0});
    SceneObject* b = body("B", {0, 1.5f, 0});
    steps(30);
    const size_t n = phys().bodyCount();
    destroy(a);
    steps(1);
    EXPECT_EQ(phys().bodyCount(), n - 1);
    // B rested on A, one unit up; it must not stay asleep or hanging there once its support has
    // gone. The fall takes about 23 of these 60 steps.
    steps(60);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);  // fell into the gap
}

TEST_F(Physics3DTest, ScaledAtRunTimeTheShapeFollows) {
    floor();
    SceneObject* o = body("Grow", {0, 0.5f, 0}, "SphereCollider");
    steps(60);
    // At three times the size the radius is 1.5 while the centre is still near 0.5, so the sphere
    // reaches one unit into the floor and has to be pushed up until it rests at 1.5.
    o->transform().setLocalScale({3, 3, 3});
    steps(120);
    EXPECT_NEAR(o->transform().position().y, 1.5f, 0.05f);
}

TEST_F(Physics3DTest, SceneSettingsSetGravityAndEachSceneStartsFromTheDefault) {
    Log::clear();
    phys().onSceneSettings(Json::parse(R"({"physics3d": {"gravity": [0, -2, 0]}})"));
    EXPECT_EQ(Physics3D::gravity(), (Vec3{0, -2, 0}));
    SceneObject* o = body("Slow", {0, 10, 0}, "SphereCollider");
    steps(50);  // one second: half of g t squared
    EXPECT_NEAR(10 - o->transform().position().y, 1.0f, 0.05f);
    phys().onSceneSettings(Json::parse(R"({})"));
    EXPECT_NEAR(Physics3D::gravity().y, -9.81f, 1e-4f);
    // Two mistakes in one document, a gravity of two numbers and an unknown key; both must be
    // logged, so reading goes on past the first.
    phys().onSceneSettings(Json::parse(R"({"physics3d": {"gravity": [0, 1], "wind": 3}})"));
    EXPECT_TRUE(Log::contains("physics3d.gravity: expected [x, y, z]", LogLevel::Error));
    EXPECT_TRUE(Log::contains("physics3d.wind: unknown setting", LogLevel::Error));
}

TEST_F(Physics3DTest, BodiesLookupListsBodiesOfActiveObjectsOnly) {
    SceneObject* a = body("A", {0, 5, 0});
    SceneObject* b = body("B", {3, 5, 0});
    body("C", {6, 5, 0});
    b->setActive(false);
    // No frame runs after this, so A is only marked, yet the lookup must leave it out already; the
    // world itself keeps a marked body until the frame ends.
    destroy(a);
    auto all = Physics3D::bodies();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->object().name(), "C");
}
