/*
 * Creates a Box2D revolute joint between this object's body and another body or the world's
 * ground, and remakes or adjusts it as settings change. Enabling registers the hinge and tries to
 * link; tryLink gives up quietly while a body is not in the world, so it can be called again
 * later. Anchors and collision are fixed when a joint is made, so changing them relinks, while
 * limits and motor are set on the live joint. The joint must be destroyed before world_ is
 * cleared, as unlink needs both.
 */
#include "engine/physics2d/Hinge2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Physics2DInternal.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

void Hinge2D::describe(ClassBuilder<Hinge2D>& c) {
    c.field("connectedBody", &Hinge2D::connectedBody)
        .property("anchor", &Hinge2D::anchor, &Hinge2D::setAnchor)
        .property("connectedAnchor", &Hinge2D::connectedAnchor, &Hinge2D::setConnectedAnchor)
        .property("autoConfigureConnectedAnchor", &Hinge2D::autoConfigureConnectedAnchor,
                  &Hinge2D::setAutoConfigureConnectedAnchor)
        .property("enableCollision", &Hinge2D::enableCollision, &Hinge2D::setEnableCollision)
        .property("useLimits", &Hinge2D::useLimits, &Hinge2D::setUseLimits)
        .property("lowerAngle", &Hinge2D::lowerAngle, &Hinge2D::setLowerAngle)
        .property("upperAngle", &Hinge2D::upperAngle, &Hinge2D::setUpperAngle)
        .property("useMotor", &Hinge2D::useMotor, &Hinge2D::setUseMotor)
        .property("motorSpeed", &Hinge2D::motorSpeed, &Hinge2D::setMotorSpeed)
        .property("maxMotorTorque", &Hinge2D::maxMotorTorque, &Hinge2D::setMaxMotorTorque);
}

void Hinge2D::onEnable() {
    if (world_) return;
    world_ = Physics2DWorld::get();
    if (!world_) return;
    world_->addHinge(this);
    tryLink();
}

void Hinge2D::onDisable() {
    unlink();
    if (world_) world_->removeHinge(this);
    world_ = nullptr;
}

void Hinge2D::onDestroy() { onDisable(); }

// Drops the joint pointer without destroying the joint, so no call reaches the world.
void Hinge2D::forgetWorld() {
    world_ = nullptr;
    joint_ = nullptr;
    index_ = UINT32_MAX;
}

void Hinge2D::tryLink() {
    if (joint_ || !world_) return;
    Body2D* own = object().getComponent<Body2D>();
    if (!own || !own->body_) return;
    Body2D* other = connectedBody.get();
    // A reference that was set but no longer resolves differs from one never set; without this
    // check the hinge would pin itself to the ground instead.
    if (connectedBody.identity() && !other) return;  // its body is gone: the hinge stays broken
    if (other && !other->body_) return;              // not in the world (yet)
    if (other == own) {
        Log::warningOnce("hinge-self", object().path() + ": Hinge2D is connected to its own body");
        return;
    }
    b2Body* a = own->body_;
    // With no connected body the ground takes the other side, since a Box2D joint needs two
    // bodies.
    b2Body* b = other ? other->body_ : world_->ground_;
    b2RevoluteJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    Vec3 s = transform().lossyScale();
    // Box2D bodies have no scale, so it is multiplied in here: anchor (0.5, 0) under scale (2, 1)
    // becomes (1, 0).
    d.localAnchorA.Set(anchor_.x * s.x, anchor_.y * s.y);
    if (autoConfigure_) {
        b2Vec2 w = a->GetWorldPoint(d.localAnchorA);
        d.localAnchorB = b->GetLocalPoint(w);
        if (other) {
            Vec3 so = other->transform().lossyScale();
            // Stored back in the other object's local units, so the scale is divided out again; an
            // axis scaled to zero gives 0 rather than a division by zero.
            connectedAnchor_ = {so.x != 0 ? d.localAnchorB.x / so.x : 0, so.y != 0 ? d.localAnchorB.y / so.y : 0};
        } else {
            connectedAnchor_ = fromB2(w);
        }
    } else if (other) {
        Vec3 so = other->transform().lossyScale();
        d.localAnchorB.Set(connectedAnchor_.x * so.x, connectedAnchor_.y * so.y);
    } else {
        d.localAnchorB = engine::toB2(connectedAnchor_);  // a world point
    }
    // Makes the pose at linking the zero angle, from which limits and jointAngle are measured.
    d.referenceAngle = b->GetAngle() - a->GetAngle();
    d.collideConnected = enableCollision_;
    d.enableLimit = useLimits_;
    // Box2D expects lower <= upper, so limits given the wrong way round are swapped: 90 and -30
    // become -30 to 90.
    d.lowerAngle = std::min(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.upperAngle = std::max(lowerAngle_, upperAngle_) * kDeg2Rad;
    d.enableMotor = useMotor_;
    d.motorSpeed = motorSpeed_ * kDeg2Rad;
    d.maxMotorTorque = maxMotorTorque_;
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world_->box2dWorld().CreateJoint(&d);
    linkedTo_ = connectedBody.identity();
}

void Hinge2D::unlink() {
    if (joint_ && world_) world_->box2dWorld().DestroyJoint(joint_);
    joint_ = nullptr;
}

// The new joint takes its reference from the current poses, so the joint angle starts again from
// zero.
void Hinge2D::relink() {
    unlink();
    tryLink();
}

// The joint is already freed by now, so unlink must not get to destroy it a second time.
void Hinge2D::jointLost() { joint_ = nullptr; }

// Changes the joint without remaking it, which keeps its zero angle. Without a joint the values
// wait in the fields for tryLink.
void Hinge2D::applyLimitsAndMotor() {
    if (!joint_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->EnableLimit(useLimits_);
    j->SetLimits(std::min(lowerAngle_, upperAngle_) * kDeg2Rad, std::max(lowerAngle_, upperAngle_) * kDeg2Rad);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motorSpeed_ * kDeg2Rad);
    j->SetMaxMotorTorque(maxMotorTorque_);
}

void Hinge2D::setConnectedBody(Body2D* body) {
    connectedBody = body;
    // Tests world_ rather than joint_, so a hinge that could not link before gets its chance with
    // the new body.
    if (world_) relink();
}

void Hinge2D::setAnchor(Vec2 a) {
    anchor_ = a;
    if (joint_) relink();
}

void Hinge2D::setConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    // In automatic mode the next link overwrites this value, so there is nothing to remake.
    if (joint_ && !autoConfigure_) relink();
}

void Hinge2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    if (joint_) relink();
}

void Hinge2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    if (joint_) relink();
}

void Hinge2D::setUseLimits(bool on) {
    useLimits_ = on;
    applyLimitsAndMotor();
}
void Hinge2D::setLowerAngle(float deg) {
    lowerAngle_ = deg;
    applyLimitsAndMotor();
}
void Hinge2D::setUpperAngle(float deg) {
    upperAngle_ = deg;
    applyLimitsAndMotor();
}
void Hinge2D::setUseMotor(bool on) {
    useMotor_ = on;
    applyLimitsAndMotor();
}
void Hinge2D::setMotorSpeed(float degPerSec) {
    motorSpeed_ = degPerSec;
    applyLimitsAndMotor();
}
void Hinge2D::setMaxMotorTorque(float t) {
    maxMotorTorque_ = t;
    applyLimitsAndMotor();
}

float Hinge2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0;
}

}  // namespace engine
