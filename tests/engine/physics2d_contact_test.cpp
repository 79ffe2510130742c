// Contact and trigger reports: enter then stay while touching, nothing after, ignored pairs, handlers that change
// the world, swollen skins.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/physics2d_support.h"

using namespace engine;
using physics_test::ContactProbe;
using physics_test::PhysicsTest;

namespace {

// Objects made by box() carry a ContactProbe whose events list can be read after the steps. The
// list goes away with its object, so it has to be read before the object is destroyed.
class Physics2DReports : public PhysicsTest {
protected:
    ContactProbe* probe(SceneObject* o) { return o->getComponent<ContactProbe>(); }
};

}  // namespace

// Box2D itself announces the start and end of a touch but nothing in between, and a resting body
// falls asleep. The stays therefore have to come from the engine's own record of touching pairs,
// and the counts here hold it to one per step.
TEST_F(Physics2DReports, RestingPairReportsEnterOnceThenStayEveryStepAsleepOrNot) {
    struct Case {
        bool trigger;
        const char* enter;
        const char* stay;
    } cases[] = {{false, "enter", "stay"}, {true, "trigger-enter", "trigger-stay"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.enter);
        // The floor (static) carries a probe too: reports go to both sides.
        SceneObject* fl = one(std::string(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [20, 1], "isTrigger": )") + (c.trigger ? "true" : "false") + R"(},
            {"type": "ContactProbe"}]})");
        // The solid box drops 0.1 onto the floor. The trigger box starts with its lower edge at
        // -0.2, already inside.
        SceneObject* b = box("Box", 0, c.trigger ? 0.3f : 0.6f);
        // A trigger holds nothing up: with gravity on, the box would sink through and the pair
        // would part.
        if (c.trigger) b->getComponent<Body2D>()->setGravityScale(0);
        steps(100);
        auto* pb = probe(b);
        auto* pf = probe(fl);
        EXPECT_EQ(pb->count(c.enter, "Floor"), 1);
        EXPECT_EQ(pf->count(c.enter, "Box"), 1);
        ASSERT_FALSE(pb->events.empty());
        EXPECT_EQ(pb->events.front().kind, c.enter);
        // After the enter, one stay per step.
        const uint64_t enterStep = pb->events.front().step;
        // The step of the enter brings no stay. An enter at step 8 with the count at 100 would
        // mean 92 stays, for the sleeping steps too.
        EXPECT_EQ(pb->count(c.stay, "Floor"), static_cast<int>(phys().stepCount() - enterStep));
        EXPECT_EQ(pf->count(c.stay, "Box"), pb->count(c.stay, "Floor"));
        if (!c.trigger) {
            EXPECT_TRUE(b->getComponent<Body2D>()->isSleeping());
        }

        // Separated: no more reports.
        b->transform().setPosition({0, 10, 0});
        b->getComponent<Body2D>()->setGravityScale(0);
        // These steps let the parting be noticed before the count is taken as the baseline.
        steps(2);
        const size_t seen = pb->events.size();
        steps(20);
        EXPECT_EQ(pb->events.size(), seen);
        EXPECT_EQ(phys().touchingPairCount(), 0u);
        destroy(fl);
        destroy(b);
        steps(1);
    }
}

// The floor is the listener, so the report describes the falling side: the collider and object are
// the child's, the body and its object are the root's.
TEST_F(Physics2DReports, ReportCarriesTheOtherColliderItsBodyAndTheirObjects) {
    floor();
    // The falling body's collider sits on a child: the floor's report names both objects.
    SceneObject* root = one(R"({"name": "Root", "position": [0, 2, 0], "components": [{"type": "Body2D"}],
        "children": [{"name": "Shell", "components": [{"type": "BoxCollider"}]}]})");
    auto* fp = findObject("Floor")->addComponent<ContactProbe>();
    const Contact2D* seen = nullptr;
    Contact2D copy;
    ContactPoints2D points;
    fp->react = [&](ContactProbe&, const Contact2D& c, const std::string& kind) {
        // Until the first enter other kinds are passed over; once one is kept, the next line turns
        // away whatever follows, so the values checked belong to the first touch.
        if (kind != "enter" && !seen) return;
        if (seen) return;
        // The report is only lent for the call, so it is copied, and its contact points are asked
        // for while the touch is being delivered.
        copy = c;
        seen = &copy;
        points = c.contactPoints();
    };
    // The fall of 1.5 units takes about 28 steps, so 80 leave ample room for the landing.
    steps(80);
    ASSERT_NE(seen, nullptr);
    SceneObject* shell = root->child("Shell");
    EXPECT_EQ(copy.collider, shell->getComponent<Collider2D>());
    EXPECT_EQ(copy.object, shell);
    EXPECT_EQ(copy.body, root->getComponent<Body2D>());
    EXPECT_EQ(copy.bodyObject, root);
    // The floor has a collider but no body of its own, so the listener's side is null.
    EXPECT_EQ(copy.ownBody, nullptr);
    EXPECT_FALSE(copy.isTrigger);
    ASSERT_GE(points.count, 1);
    EXPECT_NEAR(points.points[0].y, 0.0f, 0.05f);
    EXPECT_NEAR(points.normal.y, -1.0f, 1e-3f);  // the floor is pushed down, away from the box
}

// The ignore belongs to the pair of colliders, not to the shapes Box2D holds for them, so it must
// outlast those shapes being taken out and put back.
TEST_F(Physics2DReports, IgnoredPairNeverReportsEvenAfterDisableAndEnable) {
    SceneObject* fl = floor();
    SceneObject* b = box("Ghost", 0, 0.6f);
    Physics2D::ignoreCollision(b->getComponent<Collider2D>(), fl->getComponent<Collider2D>());
    steps(10);
    EXPECT_LT(b->transform().position().y, 0.5f);  // fell through
    b->transform().setPosition({0, 0.6f, 0});
    // The first fall left the body with speed; clearing it makes the second try start as the first
    // did.
    b->getComponent<Body2D>()->setVelocity({0, 0});
    // Both sides are switched off and on, since either one coming back could otherwise bring the
    // contact back.
    fl->getComponent<Collider2D>()->setEnabled(false);
    fl->getComponent<Collider2D>()->setEnabled(true);
    b->getComponent<Collider2D>()->setEnabled(false);
    b->getComponent<Collider2D>()->setEnabled(true);
    // Asked with the two colliders swapped: the order in which a pair was given must not matter.
    EXPECT_TRUE(Physics2D::isIgnoringCollision(fl->getComponent<Collider2D>(), b->getComponent<Collider2D>()));
    steps(10);
    EXPECT_LT(b->transform().position().y, 0.5f);
    // The list has been filling since the box was made, so this covers both falls.
    EXPECT_TRUE(probe(b)->events.empty());
    // Allowed again: it lands.
    Physics2D::ignoreCollision(b->getComponent<Collider2D>(), fl->getComponent<Collider2D>(), false);
    b->transform().setPosition({0, 0.6f, 0});
    steps(30);
    EXPECT_EQ(probe(b)->count("enter", "Floor"), 1);
}

// Box2D forbids creating, destroying or retyping bodies while its world is locked inside a step.
// The handler does all three, so reports have to reach it when the world is open.
TEST_F(Physics2DReports, HandlerMayDestroyCreateAndRetypeBodies) {
    floor();
    SceneObject* b = box("Bomb", 0, 0.5f);
    SceneObject* spawned = nullptr;
    probe(b)->react = [&](ContactProbe& self, const Contact2D&, const std::string& kind) {
        // Acts on the first enter and no later one, so exactly one object is spawned.
        if (kind != "enter" || spawned) return;
        // The handler is still running on a probe of the object it destroys here, and goes on to
        // build a new one.
        destroy(&self.object());
        spawned = one(R"({"name": "Spawned", "position": [3, 2, 0], "components": [
            {"type": "Body2D", "bodyType": "Static"}, {"type": "BoxCollider"}, {"type": "ContactProbe"}]})");
        spawned->getComponent<Body2D>()->setBodyType(BodyType2D::Dynamic);
    };
    steps(5);
    ASSERT_NE(spawned, nullptr);
    steps(100);
    EXPECT_EQ(findObject("Bomb"), nullptr);
    EXPECT_NEAR(spawned->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(probe(spawned)->count("enter", "Floor"), 1);
}

TEST_F(Physics2DReports, ColliderDisabledOrDestroyedEarlierInTheDeliveryGetsNoMore) {
    struct Case {
        bool destroyIt;
    } cases[] = {{false}, {true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.destroyIt ? "destroyed" : "disabled");
        SceneObject* fl = floor();
        // Both boxes start at resting height, so their landings are expected in the same delivery,
        // where taking one out can still affect the other.
        SceneObject* a = box("A", -2, 0.5f);
        SceneObject* b = box("B", 2, 0.5f);
        // Whichever lands first takes the other out of the world; the other hears nothing of its own landing.
        SceneObject* first = nullptr;
        auto takeOut = [&](SceneObject* self, SceneObject* other) {
            // The two objects are captured by value because they are parameters of takeOut and are
            // gone once it returns; the rest are locals of the test and outlive the steps.
            return [&, self, other](ContactProbe&, const Contact2D&, const std::string&) {
                if (first) return;
                first = self;
                if (c.destroyIt) destroy(other);
                else other->getComponent<Collider2D>()->setEnabled(false);
            };
        };
        probe(a)->react = takeOut(a, b);
        probe(b)->react = takeOut(b, a);
        steps(3);
        ASSERT_NE(first, nullptr);
        SceneObject* other = first == a ? b : a;
        // A destroyed object's probe may no longer be read, so the empty list is checked for the
        // disabled case alone.
        if (!c.destroyIt) {
            EXPECT_TRUE(probe(other)->events.empty());
            destroy(other);
        }
        // The second case uses the same names and places, so the world is emptied before it.
        destroy(fl);
        destroy(first);
        steps(1);
    }
}

TEST_F(Physics2DReports, EdgeRadiusSwellsTheShapeAndShovesANeighbour) {
    floor();
    SceneObject* a = box("Swell", 0, 0.5f);
    // The sides are 0.05 apart at the start: one box ends at 0.5, the other begins at 0.55.
    SceneObject* b = box("Neighbour", 1.05f, 0.5f);
    steps(30);
    const float before = b->transform().position().x;
    EXPECT_NEAR(before, 1.05f, 0.02f);
    // The skin now reaches 1.0 from the centre, 0.45 into the neighbour. The check below asks for
    // 0.35 of that, leaving room for what the solver tolerates.
    a->getComponent<BoxCollider>()->setEdgeRadius(0.5f);
    const float gap = b->transform().position().x - a->transform().position().x;
    steps(30);
    // Both skins grow by 0.5: the two are shoved at least most of that apart.
    EXPECT_GT(b->transform().position().x - a->transform().position().x, gap + 0.35f);
    // The shove is shared between two movable boxes, so the neighbour's own part is asked to be
    // only 0.15.
    EXPECT_GT(b->transform().position().x, before + 0.15f);
    // The swollen skin counts for overlap queries too.
    EXPECT_EQ(Physics2D::overlapPoint(a->transform().position().xy() + Vec2{0, 0.8f}), a->getComponent<Collider2D>());
}

TEST_F(Physics2DReports, LayerMatrixFromSceneSettings) {
    phys().onSceneSettings(Json::parse(R"({"physics2d": {"gravity": [0, -20], "ignoreLayers": [[8, 9]]}})"));
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -20));
    EXPECT_FALSE(phys().layersCollide(8, 9));
    // Listing 8 with 9 must leave 8 against itself alone.
    EXPECT_TRUE(phys().layersCollide(8, 8));
    // Built by hand, since this floor has to be on layer 9.
    one(R"({"name": "Floor", "layer": 9, "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [20, 1]}]})");
    SceneObject* through = one(R"({"name": "Through", "layer": 8, "position": [0, 0.6, 0],
            "components": [{"type": "Body2D"}, {"type": "BoxCollider"}]})");
    SceneObject* lands = box("Lands", 3, 0.6f);
    steps(30);
    EXPECT_LT(through->transform().position().y, 0.0f);
    EXPECT_NEAR(lands->transform().position().y, 0.5f, 0.03f);

    // A new scene starts from the defaults; bad values are named.
    Log::clear();
    // Both values are wrong on purpose, and the errors give their path, with the index for the
    // list entry. The -20 and the 8 with 9 pair of the first scene must not linger.
    phys().onSceneSettings(Json::parse(R"({"physics2d": {"gravity": "down", "ignoreLayers": [["Nowhere", 1]]}})"));
    EXPECT_TRUE(phys().layersCollide(8, 9));
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    EXPECT_TRUE(Log::contains("physics2d.gravity", LogLevel::Error));
    EXPECT_TRUE(Log::contains("physics2d.ignoreLayers[0]", LogLevel::Error));
}

namespace {
// Hears only stays and writes them into a shared log, so the order of calls across components shows.
class StayLogger : public Component {
    MD_COMPONENT(StayLogger)
public:
    // Not owned, and used without a null check, so it has to be set before the first step that can
    // bring a stay.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void onContactStay(const Contact2D&) override { log->push_back(tag); }
};
[[maybe_unused]] void StayLogger::describe(ClassBuilder<StayLogger>&) {}
// Overrides no handler, so whatever reaches it lands in the base class defaults.
class Quiet : public Component {
    MD_COMPONENT(Quiet)
};
[[maybe_unused]] void Quiet::describe(ClassBuilder<Quiet>&) {}
}  // namespace

TEST_F(Physics2DReports, ReportsReachOnlyComponentsThatHandleThemInTheSameOrder) {
    floor();
    SceneObject* b = box("Box", 0, 0.6f);
    std::vector<std::string> log;
    auto* first = b->addComponent<StayLogger>();
    // Placed between the two loggers, so passing over it must not disturb the order of those
    // around it.
    auto* quiet = b->addComponent<Quiet>();
    auto* second = b->addComponent<StayLogger>();
    first->log = second->log = &log;
    first->tag = "first";
    second->tag = "second";
    steps(60);
    ASSERT_GE(log.size(), 20u);
    // Strict alternation means both loggers heard every stay, in the order they were added.
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], i % 2 == 0 ? "first" : "second") << i;
    EXPECT_EQ(probe(b)->count("stay"), static_cast<int>(log.size() / 2)) << "the probe hears every stay too";
    // The components' defaults ran once and noted it; the handlers were never noted.
    EXPECT_FALSE(quiet->mayHandle(Component::kContactStay));
    EXPECT_FALSE(quiet->mayHandle(Component::kContactEnter));
    EXPECT_TRUE(first->mayHandle(Component::kContactStay));
    EXPECT_FALSE(first->mayHandle(Component::kContactEnter));
    EXPECT_TRUE(quiet->mayHandle(Component::kTriggerStay)) << "no trigger came, so nothing is known of it";
}

TEST_F(Physics2DReports, ComponentAddedAfterTheOthersGaveUpAHookHearsIt) {
    floor();
    // Built without a probe, unlike box(), because a probe hears stays and would keep the hook
    // alive on this object.
    SceneObject* b = one(R"({"name": "Box", "position": [0, 0.6, 0],
                             "components": [{"type": "Body2D"}, {"type": "BoxCollider"}]})");
    auto* quiet = b->addComponent<Quiet>();
    steps(10);
    // Without this state the rest would prove nothing, so the test stops here if it does not hold.
    ASSERT_FALSE(quiet->mayHandle(Component::kContactStay)) << "no component left that hears stays";
    std::vector<std::string> log;
    auto* late = b->addComponent<StayLogger>();
    late->log = &log;
    late->tag = "late";
    steps(10);
    // Nine out of ten steps: the new component may miss one before it is first called.
    EXPECT_GE(log.size(), 9u) << "the new component is looked at, though nothing on the object heard stays before";
}
