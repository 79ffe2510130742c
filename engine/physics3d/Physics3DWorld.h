#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Body3D;
class Collider3D;
struct Contact3D;

// The engine's 3D physics: one Bullet world per engine. Every object carrying a body or colliders has one
// simulated body, its colliders joined into one shape. Each fixed step moves non-dynamic bodies (and any body
// whose object was moved or scaled by code) to their objects, steps, writes awake dynamic bodies back, then
// delivers the contacts that began in this step to every created component of both objects, with the world
// unlocked: handlers may create, destroy, disable and retype bodies.
//
// Scene settings, key "physics3d" (optional): {"gravity": [x, y, z]}; the default is (0, -9.81, 0).
class Physics3DWorld final : public Module {
public:
    explicit Physics3DWorld(Engine& engine);
    ~Physics3DWorld() override;

    // The current engine's 3D physics, or null when it has none.
    static Physics3DWorld* get();

    void onSceneSettings(const Json& settings) override;
    void fixedStep(double dt) override;
    void shutdown() override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    size_t bodyCount() const { return byObject_.size(); }  // simulated bodies, static hosts included
    size_t touchingPairCount() const { return touching_.size(); }
    uint64_t stepCount() const { return steps_; }

private:
    friend class Body3D;
    friend class Collider3D;
    struct Host;
    struct Touch;

    Host* hostOf(SceneObject& o, bool create);
    void attach(Body3D* b);
    void detach(Body3D* b);
    void attach(Collider3D* c);
    void detach(Collider3D* c);
    void rebuild(Body3D* b);       // after a change of type or settings
    void rebuild(Collider3D* c);   // after a change of shape or material
    void rebuild(Host& h);
    void retireIfEmpty(Host& h);
    void placeFromObject(Host& h);

    void syncBeforeStep();
    void writeBack();
    void collectTouches(std::vector<Touch>& out);
    void deliver(std::vector<Touch>& fresh);
    void deliverSide(Touch& t, bool sideA);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<Host>> hosts_;  // in the order they were made; null where one left
    std::unordered_map<const SceneObject*, Host*> byObject_;
    std::vector<std::unique_ptr<Host>> retired_;  // left during a delivery: freed once it ends
    std::vector<std::pair<uint64_t, uint64_t>> touching_;  // pairs of host serials touching after the last step
    uint64_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    bool delivering_ = false;
    bool gone_ = false;
};

}  // namespace engine
