/*
 * Builds a second Box2D world by reading the first one's bodies, fixtures and revolute joints
 * through Box2D's getters. Construction does all the copying; from then on the two worlds share
 * nothing, and step() advances only the copy. Bodies have to be copied before joints, because a
 * joint's ends are looked up among the bodies already made.
 */
#include "engine/physics2d/PlainWorldCopy.h"

#include <box2d/box2d.h>

#include <map>

#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {
std::unique_ptr<b2World> cloneWorld(b2World& src) {
    auto dst = std::make_unique<b2World>(src.GetGravity());
    // Source body to its copy; it lives only for the duration of the cloning.
    std::map<b2Body*, b2Body*> map;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.gravityScale = b->GetGravityScale();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.awake = b->IsAwake();
        d.allowSleep = b->IsSleepingAllowed();
        d.enabled = b->IsEnabled();
        b2Body* c = dst->CreateBody(&d);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape it is given, so handing over the source's own shape
            // doesn't tie the two worlds together.
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            c->CreateFixture(&fd);
        }
        // Must follow the fixtures: CreateFixture recomputes the mass from density, which would
        // overwrite a mass set explicitly on the source body.
        b2MassData m;
        b->GetMassData(&m);
        if (b->GetType() == b2_dynamicBody) c->SetMassData(&m);
        map[b] = c;
    }
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
        // Only hinges are carried over; a joint of another type is skipped.
        if (j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        b2RevoluteJointDef d;
        d.bodyA = map[r->GetBodyA()];
        d.bodyB = map[r->GetBodyB()];
        d.localAnchorA = r->GetLocalAnchorA();
        d.localAnchorB = r->GetLocalAnchorB();
        // Taken from the joint, not from the bodies' present angles, so a hinge that has already
        // turned keeps its limits measured from the same zero.
        d.referenceAngle = r->GetReferenceAngle();
        d.enableLimit = r->IsLimitEnabled();
        d.lowerAngle = r->GetLowerLimit();
        d.upperAngle = r->GetUpperLimit();
        d.enableMotor = r->IsMotorEnabled();
        d.motorSpeed = r->GetMotorSpeed();
        d.maxMotorTorque = r->GetMaxMotorTorque();
        d.collideConnected = r->GetCollideConnected();
        dst->CreateJoint(&d);
    }
    return dst;
}

}  // namespace

struct PlainWorldCopy::Impl {
    std::unique_ptr<b2World> world;
    int velocityIterations = 8, positionIterations = 3;
};

PlainWorldCopy::PlainWorldCopy(Physics2DWorld& source) : impl_(std::make_unique<Impl>()) {
    impl_->world = cloneWorld(source.box2dWorld());
}
// Defined here because unique_ptr needs the complete Impl to delete it.
PlainWorldCopy::~PlainWorldCopy() = default;
void PlainWorldCopy::step(float dt) { impl_->world->Step(dt, impl_->velocityIterations, impl_->positionIterations); }
int PlainWorldCopy::bodyCount() const { return impl_->world->GetBodyCount(); }

}  // namespace engine
