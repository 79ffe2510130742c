// Object lifecycle: creation before start, deferred destruction, activation, singletons, templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using fixtures::events;
using fixtures::Probe;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// Checks the order in which objects and components are created, enabled, started, updated and
// removed. The evidence is a shared log of strings such as "a:create", which the tests search by
// position or count. A test either loads a scene of the core fixtures folder or builds objects
// from inline JSON, then advances frames by hand, because several effects wait for the next frame.
// The log and Solo::Instance outlive a single test, so SetUp resets both before the test body
// runs.
TestEngineOptions coreFixtures() {
    TestEngineOptions o;
    o.assets = testing_support::testDir() / "fixtures" / "core";
    o.modules = false;
    return o;
}

// Finds the first match only, so repeated events are counted with std::count instead. A missing
// event gives -1, which is how tests state that something has not happened yet.
int indexOf(const std::string& e) {
    auto& ev = events();
    auto it = std::find(ev.begin(), ev.end(), e);
    return it == ev.end() ? -1 : static_cast<int>(it - ev.begin());
}

class Lifecycle : public ::testing::Test {
protected:
    // googletest constructs the eng member before it calls SetUp, so the log is emptied after the
    // engine exists and before the test adds objects.
    void SetUp() override {
        fixtures::registerFixtures();
        events().clear();
        fixtures::Solo::Instance = nullptr;
    }
    TestEngine eng{coreFixtures()};
    // Reads the build list first, because scenes are looked up in it by name, then loads in the
    // same call without waiting for a frame. The EXPECT lines only record a failure; callers wrap
    // the result in ASSERT_TRUE to stop there.
    bool load(const std::string& name) {
        std::string err;
        EXPECT_TRUE(eng->scenes().loadBuildList(err)) << err;
        bool ok = eng->scenes().loadNow(name, err);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
};

}  // namespace

TEST_F(Lifecycle, EveryCreationRunsBeforeAnyStartAndSpawnsStartAfterTheScene) {
    // The load itself runs the start pass, so the log can be searched without advancing a frame.
    ASSERT_TRUE(load("First"));
    int lastCreate = std::max({indexOf("a:create"), indexOf("b-child:create"), indexOf("keeper:create")});
    // If one of the three starts were missing, the minimum would be -1, so the ASSERT_GE on it
    // also proves that all three ran.
    int firstStart = std::min({indexOf("a:start"), indexOf("b-child:start"), indexOf("keeper:start")});
    ASSERT_GE(lastCreate, 0);
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreate, firstStart);
    // "a" spawns a template in its start: the copy is created inside that call and starts in the same pass,
    // after every object of the scene.
    EXPECT_GT(indexOf("spawned:create"), indexOf("a:start"));
    EXPECT_LT(indexOf("spawned:create"), indexOf("spawned:start"));
    EXPECT_GT(indexOf("spawned:start"), std::max({indexOf("b-child:start"), indexOf("keeper:start")}));
}

TEST_F(Lifecycle, InactiveObjectsAreCreatedAndStartedOnlyAtFirstActivation) {
    ASSERT_TRUE(load("First"));
    EXPECT_EQ(indexOf("hidden:create"), -1);
    SceneObject* hidden = nullptr;
    // The world's object list holds inactive objects too, so Hidden can be reached before it has
    // ever been active.
    for (auto& o : eng->world().objects())
        if (o->name() == "Hidden") hidden = o.get();
    ASSERT_NE(hidden, nullptr);
    eng.frames(3);
    EXPECT_EQ(indexOf("hidden:create"), -1);
    // Activation runs create and enable inside this call, while start is left to the next frame.
    hidden->setActive(true);
    EXPECT_GE(indexOf("hidden:create"), 0);
    EXPECT_GE(indexOf("hidden:enable"), 0);
    EXPECT_EQ(indexOf("hidden:start"), -1) << "start waits for the next start pass";
    eng.frames(1);
    EXPECT_GE(indexOf("hidden:start"), 0);
    // Toggling again adds one disable and one enable but no second create, hence the totals of 1,
    // 2 and 1 below.
    hidden->setActive(false);
    hidden->setActive(true);
    auto& ev = events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "hidden:create"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "hidden:enable"), 2);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "hidden:disable"), 1);
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsGoAbsentOnlyAtRemoval) {
    auto roots = eng.build(R"([{"name": "Target", "components": [{"type": "Probe", "label": "t"}]}])");
    ASSERT_EQ(roots.size(), 1u);
    // Both references are taken before destroy, so the test can watch them stay set while the
    // object is only marked and turn empty once the frame removes it.
    Ref<SceneObject> obj(roots[0]);
    Ref<Probe> probe(roots[0]->getComponent<Probe>());
    destroy(roots[0]);
    EXPECT_TRUE(obj) << "marked, not yet removed";
    EXPECT_TRUE(obj->isMarkedForDestroy());
    EXPECT_EQ(findFirst<Probe>(), nullptr) << "a marked object is not found by type";
    EXPECT_EQ(indexOf("t:destroy"), -1);
    // The counter has to be read now, since the probe is gone after the next frame. It is 0
    // because no frame has run since the build.
    int updatesBefore = probe->updates;
    eng.frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(probe);
    EXPECT_EQ(updatesBefore, 0);
    EXPECT_LT(indexOf("t:disable"), indexOf("t:destroy"));
}

TEST_F(Lifecycle, DuplicateSingletonDestroyedInCreationGetsNoEnableOrStartAndIsNotFound) {
    ASSERT_TRUE(load("First"));
    auto* first = fixtures::Solo::Instance.get();
    ASSERT_NE(first, nullptr);
    // Without this the first Solo would go away with its scene, and the one in Second would not be
    // a duplicate.
    keepAlive(&first->object());
    ASSERT_TRUE(load("Second"));
    EXPECT_GE(indexOf("keeper2:create"), 0);
    EXPECT_EQ(indexOf("keeper2:enable"), -1);
    EXPECT_EQ(indexOf("keeper2:start"), -1);
    // The count is already 1 before a frame has run, because lookups skip an object that is marked
    // but not yet removed. The same check after the frame covers the state after removal.
    EXPECT_EQ(findAll<fixtures::Solo>().size(), 1u);
    EXPECT_EQ(findFirst<fixtures::Solo>(), first);
    eng.frames(1);
    EXPECT_EQ(findAll<fixtures::Solo>().size(), 1u);
    EXPECT_EQ(fixtures::Solo::Instance.get(), first);
}

TEST_F(Lifecycle, SceneLoadKeepsKeptAliveObjectsAndEndsTheOldScenesTimersAndSequences) {
    ASSERT_TRUE(load("First"));
    auto* keeper = fixtures::Solo::Instance.get();
    keepAlive(&keeper->object());
    Probe* a = nullptr;
    for (auto* p : findAll<Probe>())
        if (p->label == "a") a = p;
    ASSERT_NE(a, nullptr);
    a->callLater("Bump", 0.5f);
    bool sequenceRan = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named local that outlives the sequence. Calling a temporary lambda would leave those
    // captures dangling after the first suspension.
    auto seq = [&]() -> Sequence {
        co_await seconds(0.5f);
        sequenceRan = true;
    };
    a->startSequence(seq());
    eng->scenes().requestLoad("Second");
    eng.frames(1);  // the load happens at the start of this frame
    EXPECT_EQ(eng->scenes().activeName(), "Second");
    EXPECT_EQ(eng->timers().size(), 0u);
    EXPECT_EQ(eng->sequences().size(), 0u);
    // One second is twice the 0.5 s delay of both the timer and the sequence, so either would have
    // fired by now had it survived the load.
    eng.seconds(1.0);
    EXPECT_FALSE(sequenceRan);
    EXPECT_EQ(indexOf("a:bump"), -1);
    EXPECT_TRUE(fixtures::Solo::Instance);
    EXPECT_EQ(fixtures::Solo::Instance.get(), keeper);
    EXPECT_GE(indexOf("a:destroy"), 0);
}

TEST_F(Lifecycle, TemplateReferencesPointIntoTheCopy) {
    std::string err;
    ReadContext ctx("test");
    auto prefab = Assets::load<Prefab>("pair", ctx);
    ASSERT_TRUE(prefab) << ctx.errorText();
    Template t{"pair", prefab};
    // Two copies are made so that a reference still pointing into the template or into the other
    // copy would show up as a mismatch.
    SceneObject* one = instantiate(t, {1, 0, 0}, {});
    SceneObject* two = instantiate(t, {2, 0, 0}, {});
    ASSERT_TRUE(one && two);
    auto* r1 = one->getComponent<Probe>();
    auto* r2 = two->getComponent<Probe>();
    EXPECT_EQ(r1->other.get(), one->child("Inner"));
    EXPECT_EQ(r2->other.get(), two->child("Inner"));
    EXPECT_EQ(r1->peer.get(), one->child("Inner")->getComponent<Probe>());
    EXPECT_EQ(one->child("Inner")->getComponent<Probe>()->peer.get(), r1) << "\"\" names the template's root";
    EXPECT_EQ(indexOf("pair-root:create") >= 0, true) << "creation runs inside instantiate";
    // A live copy of a live object remaps the same way.
    SceneObject* three = world().clone(*one, {3, 0, 0}, {});
    EXPECT_EQ(three->getComponent<Probe>()->other.get(), three->child("Inner"));
    EXPECT_FLOAT_EQ(three->transform().position().x, 3);
}

TEST_F(Lifecycle, TemplatesNamingEachOtherInACycleLoad) {
    ReadContext ctx("test");
    auto a = Assets::load<Prefab>("cycleA", ctx);
    ASSERT_TRUE(a) << ctx.errorText();
    SceneObject* o = instantiate(Template{"cycleA", a});
    ASSERT_NE(o, nullptr);
    auto* p = o->getComponent<Probe>();
    // The cycle runs through a field that refers to the other template by path, so loading cycleA
    // can finish and a copy can be made.
    ASSERT_TRUE(p->next);
    EXPECT_EQ(p->next->path, "cycleB");
}

TEST_F(Lifecycle, TemplateReferenceIntoTheSceneResolvesWhereInstantiatedOrFailsClearly) {
    ReadContext ctx("test");
    auto prefab = Assets::load<Prefab>("toScene", ctx);
    ASSERT_TRUE(prefab) << ctx.errorText();
    // The template loads without its scene object being there; the name is looked up on
    // instantiation. With no scene loaded that gives null and a logged error, and the same prefab
    // works once First is in place.
    EXPECT_EQ(instantiate(Template{"toScene", prefab}), nullptr);
    EXPECT_TRUE(Log::contains("no object at 'scene:B/Child'", LogLevel::Error));
    ASSERT_TRUE(load("First"));
    SceneObject* o = instantiate(Template{"toScene", prefab});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getComponent<Probe>()->other.get(), findObject("B/Child"));
}

TEST_F(Lifecycle, ComponentsAddedAtRunTimeAndEnableDisable) {
    auto roots = eng.build(R"({"name": "Host"})");
    auto* p = roots[0]->addComponent<Probe>();
    // No label is given here, so events carry the default prefix "probe".
    EXPECT_GE(indexOf("probe:create"), 0);
    p->setEnabled(false);
    EXPECT_GE(indexOf("probe:disable"), 0);
    eng.frames(2);
    EXPECT_EQ(indexOf("probe:start"), -1) << "a disabled component does not start";
    p->setEnabled(true);
    eng.frames(1);
    EXPECT_GE(indexOf("probe:start"), 0);
    // Start and the first update fall in the same frame. The value is 1, not 3, because the two
    // frames spent disabled did not count.
    EXPECT_EQ(p->updates, 1);
}

namespace {
// A class without a description of its own: it shares Probe's, yet has a frame hook Probe lacks.
class LateProbe : public Probe {
public:
    // Counted apart from the inherited updates, so a test can tell the late pass from the ordinary
    // one.
    void onLateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};
}  // namespace

TEST_F(Lifecycle, LookupsAndFramePassesGoByClassInCreationOrder) {
    auto roots = eng.build(R"({"name": "Host"})");
    Probe* first = roots[0]->addComponent<Probe>();
    LateProbe* late = roots[0]->addComponent<LateProbe>();
    Probe* last = roots[0]->addComponent<Probe>();
    // A lookup by base class includes derived components, and they keep their creation order
    // instead of being grouped by class.
    EXPECT_EQ(findAll<Probe>().toVector(), (std::vector<Probe*>{first, late, last}));
    EXPECT_EQ(findAll<LateProbe>().toVector(), (std::vector<LateProbe*>{late}));
    eng.frames(2);
    EXPECT_EQ(late->lateUpdates, 2);
    EXPECT_EQ(late->updates, 2);
    destroy(first);
    EXPECT_EQ(findFirst<Probe>(), late) << "a destroyed component is not found from the moment it is marked";
    eng.frames(1);
    EXPECT_EQ(findAll<Probe>().toVector(), (std::vector<Probe*>{late, last}));
    // Two frames before the removal and one after it make 3, so removing a neighbour neither
    // skipped nor repeated an update.
    EXPECT_EQ(last->updates, 3);
    // The object's own lookup by class follows removals and additions.
    auto* listener = roots[0]->addComponent<fixtures::Listener>();
    // With first gone, late is the earliest remaining match for Probe, through inheritance. Once
    // late is removed too, the answer moves on to last, while Listener's answer stays the same.
    EXPECT_EQ(roots[0]->componentOfClass(Probe::staticClass()), late);
    EXPECT_EQ(roots[0]->componentOfClass(fixtures::Listener::staticClass()), listener);
    destroy(late);
    eng.frames(1);
    EXPECT_EQ(roots[0]->componentOfClass(Probe::staticClass()), last);
    EXPECT_EQ(roots[0]->componentOfClass(fixtures::Listener::staticClass()), listener);
    EXPECT_EQ(roots[0]->componentOfClass(fixtures::Solo::staticClass()), nullptr);
}
