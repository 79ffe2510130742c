#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Physics2D.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2World;

namespace engine {

class Body2D;
class Collider2D;
class Hinge2D;

// The engine's 2D physics: one Box2D world per engine. Each fixed step moves non-dynamic bodies (and any body
// whose object was moved by code) to their objects, steps, writes dynamic bodies back (parents first), then
// delivers the step's contact and trigger reports with the world unlocked. Reports go to the created components of
// each collider's own object that handle them, in the object's order; an object carrying only physics components
// is passed over (looked at once per step, so a listener added during a delivery hears from the next step on).
//
// Scene settings, key "physics2d" (all optional):
//   {"gravity": [x, y], "velocityIterations": 8, "positionIterations": 3,
//    "ignoreLayers": [["Pieces", "UI"], [4, 5]],        pairs of layers that never touch
//    "layerMasks": {"Pieces": ["Default", "Pieces"], "3": 7}}   per layer, the layers it touches (names or a mask)
class Physics2DWorld final : public Module {
public:
    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld() override;

    // The current engine's physics, or null when it has none.
    static Physics2DWorld* get();

    void onSceneSettings(const Json& settings) override;
    void fixedStep(double dt) override;
    void shutdown() override;

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    uint32_t layerMask(int layer) const;

    void ignoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool isIgnoringCollision(const Collider2D* a, const Collider2D* b) const;

    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
    void overlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
    Collider2D* overlapPoint(Vec2 point, int layerMask);

    size_t touchingPairCount() const { return pairs_.size() - freePairs_.size(); }
    size_t bodyCount() const { return bodies_.size() - bodyHoles_; }
    uint64_t stepCount() const { return steps_; }
    b2World& box2dWorld() { return *world_; }
    // For benchmarks: the Box2D world's own step (contacts, listener and warm start included) without the
    // engine's sync, write-back or reports, so a game frame can be measured against the very world it steps.
    void stepWorldOnly(double dt);
    // Box2D's resting bodies (on by default); off keeps a pile awake, as while pieces keep falling.
    void setSleepingAllowed(bool allowed);
    size_t awakeBodyCount() const;
    // Sum of the change counters of o and its parents up to (not including) stop: it changes whenever o's pose
    // relative to stop does.
    static uint32_t chainVersion(const SceneObject& o, const SceneObject* stop);
    Engine& engine() const { return engine_; }

private:
    friend class Body2D;
    friend class Collider2D;
    friend class Hinge2D;
    friend struct Contact2D;
    class Listener;

    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        uint32_t count = 0;  // touching Box2D contacts between their fixtures
        bool live = false;
        bool fresh = false;  // enter not reported yet
        bool trigger = false;
        bool aMarked = false, bMarked = false;  // marked for destruction when the delivery began
    };

    void addBody(Body2D* b);
    void removeBody(Body2D* b);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void track(Collider2D* c);
    void untrack(Collider2D* c);
    void addHinge(Hinge2D* h);
    void removeHinge(Hinge2D* h);
    void colliderGone(Collider2D* c);  // drops its ignored pairs
public:
    // After a change of the layer matrix.
    void refilterAll();

private:

    bool shouldCollide(b2Fixture* a, b2Fixture* b) const;
    void jointGone(b2Joint* j);
    void fixtureGone(b2Fixture* f);
    void beginContact(Collider2D* a, Collider2D* b);
    void endContact(Collider2D* a, Collider2D* b);
    uint32_t findPair(const Collider2D* a, const Collider2D* b) const;

    void compact();
    void syncBeforeStep();
    void writeBack();
    // Returns the change counters of the body's parents (see chainVersion), which the write leaves alone.
    uint32_t writePose(Body2D& b, Vec3 world, float angle);
    void deliver();
    struct Side {
        Collider2D* self;
        Collider2D* other;
        bool selfMarked, otherMarked;  // marked before the delivery began
    };
    void deliverSide(const Pair& p, const Side& side, Component::ReportHook hook);
    void snapshotMarks(uint32_t from);

    Engine& engine_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;  // what hinges without a connected body hold on to
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    uint32_t masks_[32];

    std::vector<Body2D*> bodies_;  // parents before children; null where one left
    size_t bodyHoles_ = 0;
    bool bodyOrderDirty_ = false;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> tracked_;  // static hosts and colliders off their body's object
    size_t trackedHoles_ = 0;
    std::vector<Hinge2D*> hinges_;
    size_t hingeHoles_ = 0;

    // By the handle slot of a body's object: its parent's pose as that body holds it, so a body one level
    // further down (a hinged part of a piece) takes its own parent's pose one step from there instead of walking
    // the whole chain again. The same arithmetic in the same order as that walk: the same bits.
    struct ParentPose {
        uint32_t generation = 0;  // the object's, 0: nothing kept
        uint32_t parentSlot = 0, parentGeneration = 0;
        uint32_t chain = 0;       // the parent's chain version the pose is for
        ChainPose pose;
    };
    std::vector<ParentPose> parentPoses_;
    // The last parent pose worked out in this write-back: the hinged parts of one piece share their parent.
    struct LastParent {
        uint32_t slot = UINT32_MAX, generation = 0, chain = 0;
        ChainPose pose;
    } lastParent_;
    bool parentPoseOf(const SceneObject& parent, uint32_t chain, Body2D& b);
    bool parentPoseFromChain(const SceneObject& parent, uint32_t chain, Body2D& b);

    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::set<std::pair<const Collider2D*, const Collider2D*>> ignored_;
    uint32_t queryStamp_ = 0;
    uint64_t steps_ = 0;
    bool delivering_ = false;
    bool snapshotTaken_ = false;
    bool noneMarked_ = false;  // no object was marked for destruction when the delivery began
    bool gone_ = false;
};

}  // namespace engine
