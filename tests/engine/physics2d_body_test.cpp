// Bodies: falling and resting, gravity scale, kept mass, frozen axes, hinges, placement of shapes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/PolygonCollider.h"
#include "tests/engine/physics2d_support.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {
class Physics2DBodies : public PhysicsTest {};
}  // namespace

// Steps are 0.02 s long (25 of them make the 0.5 s of the next test), so 150 steps are 3 s. The
// fall of 2.5 units takes about 0.7 s and the rest is time to settle.
TEST_F(Physics2DBodies, DynamicBoxFallsAndRestsOnStaticFloor) {
    floor();
    SceneObject* b = box("Box", 0, 3);
    steps(150);
    auto* body = b->getComponent<Body2D>();
    // A unit box resting on a floor whose top is y = 0; Box2D keeps a skin of about 0.01.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-3f);
}

TEST_F(Physics2DBodies, GravityScaleScalesTheFall) {
    // Free fall from rest over 0.5 s: the drop is proportional to the gravity scale.
    struct Case { float scale; } cases[] = {{1.0f}, {0.3f}, {0.0f}};
    float drops[3];
    for (int i = 0; i < 3; ++i) {
        // Boxes 3 apart never touch, so each one falls under its own scale alone.
        SceneObject* b = box("Box" + std::to_string(i), i * 3.0f, 10);
        b->getComponent<Body2D>()->setGravityScale(cases[i].scale);
    }
    steps(25);
    for (int i = 0; i < 3; ++i) drops[i] = 10 - findObject("Box" + std::to_string(i))->transform().position().y;
    EXPECT_GT(drops[0], 1.0f);
    EXPECT_NEAR(drops[1] / drops[0], 0.3f, 0.01f);
    // Exact on purpose: with scale 0 no speed is ever added, so the height must still be the very
    // 10 it started from.
    EXPECT_EQ(drops[2], 0.0f);
}

// No step is run in this test, so each setter has to put the chosen mass back before it returns,
// not at the next step.
TEST_F(Physics2DBodies, ExplicitMassSurvivesBox2DRecomputingIt) {
    // A 2 x 2 box of density 1 would weigh 4.
    SceneObject* b = one(R"({"name": "Heavy", "position": [0, 5, 0], "components": [
        {"type": "Body2D", "mass": 5}, {"type": "BoxCollider", "size": [2, 2]}]})");
    auto* body = b->getComponent<Body2D>();
    auto* col = b->getComponent<BoxCollider>();
    EXPECT_FLOAT_EQ(body->simulatedMass(), 5.0f);
    // Taking the shape away and bringing it back makes Box2D work out the mass from density again,
    // which would give 4.
    col->setEnabled(false);
    col->setEnabled(true);
    EXPECT_FLOAT_EQ(body->simulatedMass(), 5.0f);
    // Switching fixed rotation also resets the mass data inside Box2D.
    body->setConstraints(Constraints2D::FreezeRotation);
    EXPECT_FLOAT_EQ(body->simulatedMass(), 5.0f);
    // A kinematic body has no mass in Box2D, so the 5 has to be remembered outside it to return
    // with the Dynamic type.
    body->setBodyType(BodyType2D::Kinematic);
    body->setBodyType(BodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(body->simulatedMass(), 5.0f);
    col->setSize({4, 4});
    EXPECT_FLOAT_EQ(body->simulatedMass(), 5.0f);
    // Handing the mass back to density gives 4 x 4 x 1 = 16. That also proves the new size had
    // reached the shape while the explicit 5 was hiding it.
    body->setUseAutoMass(true);
    EXPECT_FLOAT_EQ(body->mass(), 16.0f);
}

// The free axes are checked as strictly as the frozen ones: their movement shows that the pushes
// did arrive, so a frozen axis that stays put means something.
TEST_F(Physics2DBodies, FrozenAxesHoldUnderGravityAndPushes) {
    struct Case {
        const char* constraints;
        bool xMoves, yMoves, turns;
    } cases[] = {
        {"FreezeAll", false, false, false},
        {"FreezePositionX|FreezeRotation", false, true, false},
        {"FreezePositionY", true, false, true},
        {"None", true, true, true},
    };
    floor();
    for (auto& c : cases) {
        SCOPED_TRACE(c.constraints);
        // From 20 up, 1.2 s of free fall covers about 7 units, so the box never gets near the
        // floor and no contact can be the reason an axis held.
        SceneObject* b = box(std::string("Frozen-") + c.constraints, 0, 20,
                             std::string(R"(, "constraints": ")") + c.constraints + "\"");
        auto* body = b->getComponent<Body2D>();
        const Vec3 start = b->transform().position();
        const float startAngle = body->rotation();
        // Box2D drops applied forces after a step, so they are given anew before each one. The
        // impulse comes at i = 0, 20 and 40. The last push acts half a unit right of the centre,
        // which makes it a turning force as well.
        for (int i = 0; i < 60; ++i) {
            body->addForce({30, 5});
            if (i % 20 == 0) body->addForce({2, 3}, ForceMode2D::Impulse);
            body->addForceAtPosition({0, 5}, body->position() + Vec2{0.5f, 0});
            steps(1);
        }
        const Vec3 end = b->transform().position();
        // Compared without tolerance: a frozen axis may not creep even by a rounding error, as a
        // correction applied after the move could let it.
        if (c.xMoves) EXPECT_NE(end.x, start.x); else EXPECT_EQ(end.x, start.x);
        if (c.yMoves) EXPECT_NE(end.y, start.y); else EXPECT_EQ(end.y, start.y);
        if (c.turns) EXPECT_NE(body->rotation(), startAngle); else EXPECT_EQ(body->rotation(), startAngle);
        // The next case starts its box at this same spot, so this one has to be out of the world
        // first.
        destroy(b);
        steps(1);
    }
}

TEST_F(Physics2DBodies, FreezeAndThawRestoresTheConstraintsExactly) {
    floor();
    SceneObject* b = box("Piece", 0, 4, R"(, "constraints": "FreezeRotation")");
    auto* body = b->getComponent<Body2D>();
    // Five steps of falling give the body a speed of about 1 unit per second, so the freeze has
    // something to stop.
    steps(5);
    const Constraints2D before = body->constraints();
    body->setConstraints(Constraints2D::FreezeAll);
    // Read after the freeze with no step between, so any later difference is movement of a frozen
    // body.
    const Vec3 held = b->transform().position();
    steps(50);
    EXPECT_EQ(b->transform().position(), held);
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    body->setConstraints(before);
    EXPECT_EQ(body->constraints(), Constraints2D::FreezeRotation);
    steps(30);
    // In 0.6 s the box falls about 1.8 units from just under 4, still short of the floor. A body
    // left asleep by the long hold, or thawed with gravity lost, would fail here.
    EXPECT_LT(b->transform().position().y, held.y - 0.5f);  // falls again
    EXPECT_EQ(body->rotation(), 0.0f);                        // still without turning
}

TEST_F(Physics2DBodies, ConstraintsReadAndWriteAsNames) {
    SceneObject* b = box("Named", 0, 0);
    auto* body = b->getComponent<Body2D>();
    const ClassInfo& info = body->classInfo();
    // Three input forms lead to the same flags: names joined by a bar, an array of names, and a
    // number used as bits. Writing always gives names back, so 3 returns as the X and Y names
    // joined, while the full set returns as FreezeAll.
    struct Case { Json in; Constraints2D value; const char* out; } cases[] = {
        {"FreezePositionX|FreezeRotation", Constraints2D::FreezePositionX | Constraints2D::FreezeRotation,
         "FreezePositionX|FreezeRotation"},
        {Json::array({"FreezePositionY"}), Constraints2D::FreezePositionY, "FreezePositionY"},
        {"FreezeAll", Constraints2D::FreezeAll, "FreezeAll"},
        {3, Constraints2D::FreezePosition, "FreezePositionX|FreezePositionY"},
        {"None", Constraints2D::None, "None"},
    };
    for (auto& c : cases) {
        // A context collects errors, so a fresh one per read keeps the text of one case out of the
        // next.
        ReadContext ctx("test");
        EXPECT_TRUE(info.readField(body, "constraints", c.in, ctx)) << ctx.errorText();
        EXPECT_EQ(body->constraints(), c.value);
        EXPECT_EQ(info.writeFields(body)["constraints"], c.out);
    }
    ReadContext bad("test");
    EXPECT_FALSE(info.readField(body, "constraints", "FreezeEverything", bad));
    // The error has to quote the unknown name, so that whoever wrote the scene can find it.
    EXPECT_NE(bad.errorText().find("FreezeEverything"), std::string::npos);
    ReadContext type("test");
    EXPECT_TRUE(info.readField(body, "bodyType", "Kinematic", type));
    EXPECT_EQ(body->bodyType(), BodyType2D::Kinematic);
    // There is no floor here, and a dynamic body would have dropped about 0.2 in these ten steps.
    steps(10);
    EXPECT_EQ(b->transform().position().y, 0.0f);  // a kinematic body does not fall
}

// The first hinge names no connected body, so it pins the arm to the world: centre (1, 5) plus
// anchor (-1, 0) is (0, 5). The forearm's centre is at (3, 5), so its anchor lands on (2, 5), the
// arm's far end.
TEST_F(Physics2DBodies, HingeKeepsTwoBodiesTogetherAndTheyDoNotCollide) {
    // An arm pinned to the world at (0, 5), a second arm (its child object) hinged to its far end. The two overlap
    // at the joint yet do not push each other apart.
    SceneObject* arm = one(R"({"name": "Arm", "position": [1, 5, 0], "components": [
        {"type": "Body2D"}, {"type": "BoxCollider", "size": [2, 0.2]}, {"type": "Hinge2D", "anchor": [-1, 0]}],
        "children": [{"name": "Forearm", "position": [2, 0, 0], "components": [
            {"type": "Body2D"}, {"type": "BoxCollider", "size": [2, 0.2]},
            {"type": "Hinge2D", "anchor": [-1, 0], "connectedBody": "Arm"}]}]})");
    SceneObject* fore = arm->child("Forearm");
    ASSERT_NE(fore, nullptr);
    EXPECT_TRUE(arm->getComponent<Hinge2D>()->isLinked());
    EXPECT_TRUE(fore->getComponent<Hinge2D>()->isLinked());
    float lowest = 5;
    // Sampled every 10 steps over 2 s, because a swinging arm may be on its way up again at the
    // end, and the joints must hold during the motion as well.
    for (int i = 0; i < 10; ++i) {
        steps(10);
        lowest = std::min(lowest, arm->transform().position().y);
        Vec3 a = arm->transform().transformPoint({-1, 0, 0});
        Vec3 elbow = arm->transform().transformPoint({1, 0, 0});
        Vec3 f = fore->transform().transformPoint({-1, 0, 0});
        EXPECT_NEAR(a.x, 0, 0.02f);
        EXPECT_NEAR(a.y, 5, 0.02f);
        EXPECT_NEAR((elbow - f).length(), 0, 0.02f);
        // Parents are written before children: the child's transform is where its body is.
        auto* fb = fore->getComponent<Body2D>();
        // Written the other way round, the arm's later move would carry the forearm's transform
        // away from its body by that same move.
        EXPECT_NEAR(fore->transform().position().x, fb->position().x, 1e-4f);
        EXPECT_NEAR(fore->transform().position().y, fb->position().y, 1e-4f);
    }
    // The arm's centre is 1 from the pin, so 4.0 is the lowest it can hang. Passing 4.2 takes a
    // swing of more than 53 degrees.
    EXPECT_LT(lowest, 4.2f);  // it swung down
}

TEST_F(Physics2DBodies, ColliderBelongsToTheNearestBodyAboveOrIsStatic) {
    floor();
    // A body on the root, its collider on a child placed 2 below: the root rests 2.5 above the floor.
    SceneObject* root = one(R"({"name": "Root", "position": [0, 5, 0], "components": [{"type": "Body2D"}],
        "children": [{"name": "Foot", "position": [0, -2, 0], "components": [{"type": "BoxCollider"}]}]})");
    auto* foot = root->child("Foot")->getComponent<BoxCollider>();
    EXPECT_EQ(foot->attachedBody(), root->getComponent<Body2D>());
    steps(150);
    EXPECT_NEAR(root->transform().position().y, 2.5f, 0.03f);

    // A collider with no body above is static; adding a body above takes it over.
    SceneObject* shelf = one(R"({"name": "Shelf", "position": [5, 3, 0],
        "children": [{"name": "Board", "components": [{"type": "BoxCollider"}]}]})");
    auto* board = shelf->child("Board")->getComponent<BoxCollider>();
    EXPECT_EQ(board->attachedBody(), nullptr);
    steps(10);
    EXPECT_EQ(shelf->transform().position().y, 3.0f);
    auto* body = shelf->addComponent<Body2D>();
    // The collider changes owner as soon as the body is added, before any step.
    EXPECT_EQ(board->attachedBody(), body);
    steps(150);
    EXPECT_NEAR(shelf->transform().position().y, 0.5f, 0.03f);
    // And taking the body away leaves it static where it is.
    destroy(body);
    steps(1);
    EXPECT_EQ(board->attachedBody(), nullptr);
    // Losing the body must not lose the shape: the collider goes on as a static one.
    EXPECT_TRUE(board->isInWorld());
}

TEST_F(Physics2DBodies, ScaleAndCodeMovesReachTheShapes) {
    floor();
    SceneObject* b = box("Grower", 0, 0.5f);
    steps(30);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    b->transform().setLocalScale({2, 2, 1});  // a unit box at scale 2 is 2 wide
    // The grown box starts half a unit deep in the floor. Box2D eases overlaps out over many
    // steps, hence the longer run before the centre is at 1.0.
    steps(100);
    EXPECT_NEAR(b->transform().position().y, 1.0f, 0.03f);

    // A static collider moved by code moves its shape.
    SceneObject* wall = one(R"({"name": "Wall", "position": [10, 2, 0], "components": [{"type": "BoxCollider"}]})");
    EXPECT_EQ(Physics2D::overlapPoint({10, 2}), wall->getComponent<Collider2D>());
    wall->transform().setPosition({20, 2, 0});
    // The move was made on the transform, so a step is run to carry it to the shape. Both places
    // are then asked, since a shape copied instead of moved would still be found at the old one.
    steps(1);
    EXPECT_EQ(Physics2D::overlapPoint({10, 2}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({20, 2}), wall->getComponent<Collider2D>());
}

TEST_F(Physics2DBodies, KinematicBodyFollowsItsObjectAndNothingStepsAtTimeScaleZero) {
    SceneObject* k = box("Platform", 0, 2, R"(, "bodyType": "Kinematic")");
    k->transform().setPosition({3, 2, 0});
    steps(1);
    EXPECT_NEAR(k->getComponent<Body2D>()->position().x, 3.0f, 1e-6f);

    SceneObject* b = box("Faller", 10, 10);
    eng->clock().timeScale = 0;
    uint64_t before = phys().stepCount();
    // Whole frames are run here, since the point is that frames at time scale 0 produce no physics
    // step. The dynamic box has no floor below it and would show any step that slipped through.
    eng.frames(30);
    EXPECT_EQ(phys().stepCount(), before);
    EXPECT_EQ(b->transform().position().y, 10.0f);
}

// The L's origin is the lower left corner of its foot, so it rests at y = 0 and not at half its
// height. Its centre of mass lies at x = 0.75, over the foot that spans 0 to 2, so it does not
// tip. The capsule stands on a round end and needs its rotation frozen to stay up.
TEST_F(Physics2DBodies, PolygonsAndBadShapes) {
    floor();
    // A concave L outline is cut into triangles and still rests on its foot.
    SceneObject* l = one(R"({"name": "L", "position": [0, 3, 0], "components": [{"type": "Body2D"},
        {"type": "PolygonCollider", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 3], [0, 3]]}]})");
    EXPECT_TRUE(l->getComponent<PolygonCollider>()->isInWorld());
    steps(100);
    EXPECT_NEAR(l->transform().position().y, 0.0f, 0.05f);
    // A vertical capsule 1 wide and 2 tall stands with its centre 1 above the floor.
    SceneObject* cap = one(R"({"name": "Capsule", "position": [5, 3, 0], "components": [{"type": "Body2D",
        "constraints": "FreezeRotation"}, {"type": "CapsuleCollider", "size": [1, 2]}]})");
    steps(100);
    EXPECT_NEAR(cap->transform().position().y, 1.0f, 0.03f);
    // A box of no size is left out with a warning, not a crash.
    Log::clear();
    SceneObject* flat = one(R"({"name": "Flat", "components": [{"type": "BoxCollider", "size": [0, 1]}]})");
    EXPECT_FALSE(flat->getComponent<BoxCollider>()->isInWorld());
    EXPECT_TRUE(Log::contains("Flat: BoxCollider is too small", LogLevel::Warning));
}

TEST_F(Physics2DBodies, APoseThatIsNotFiniteNeverReachesThePhysics) {
    SceneObject* b = box("Claw", 0, 4);
    SceneObject* post = one(R"({"name": "Post", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]})");
    // One step with sound values gives the body a finite pose to go back to.
    steps(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    b->transform().setPosition({nan, 1, 0});
    post->transform().setPosition({std::numeric_limits<float>::infinity(), 0, 0});
    b->getComponent<Body2D>()->setVelocity({nan, 0});
    SceneObject* late = one(R"({"name": "Late", "components": [{"type": "Body2D"}, {"type": "CircleCollider"}]})");
    // Spoilt before its first step, so here the bad pose comes on a new body and not as a change
    // to one already simulated.
    late->transform().setRotation(Quat{nan, nan, nan, nan});
    steps(3);  // Box2D asserts on a pose that is not finite
    Vec3 p = b->transform().position();
    // Checked with isfinite because NaN compares false with everything, so a range check would say
    // little about the cause.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "the object goes back to where its body is";
    EXPECT_TRUE(std::isfinite(b->getComponent<Body2D>()->velocity().x));
    EXPECT_TRUE(Log::contains("not a finite number", LogLevel::Warning));
}
