/*
 * Holds a rigid body's settings and passes them to the simulation. Setters store the value and,
 * while the world holds the body, have it rebuild the Bullet body from the stored fields. Motion
 * has two homes: the Bullet body while rb_ is set, otherwise velocity_ and angularVelocity_, which
 * the world loads when a dynamic body joins and refills when it leaves.
 */
#include "engine/physics3d/Body3D.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

const EnumNames& describeEnum(BodyType3D*) {
    static const EnumNames names{{{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}}};
    return names;
}

void Body3D::describe(ClassBuilder<Body3D>& c) {
    c.property("bodyType", &Body3D::bodyType, &Body3D::setBodyType)
        .property("mass", &Body3D::mass, &Body3D::setMass)
        .property("useGravity", &Body3D::useGravity, &Body3D::setUseGravity)
        .property("linearDrag", &Body3D::linearDrag, &Body3D::setLinearDrag)
        .property("angularDrag", &Body3D::angularDrag, &Body3D::setAngularDrag)
        .property("freezeRotationX", &Body3D::freezeRotationX, &Body3D::setFreezeRotationX)
        .property("freezeRotationY", &Body3D::freezeRotationY, &Body3D::setFreezeRotationY)
        .property("freezeRotationZ", &Body3D::freezeRotationZ, &Body3D::setFreezeRotationZ)
        .property("velocity", &Body3D::velocity, &Body3D::setVelocity)
        .property("angularVelocity", &Body3D::angularVelocity, &Body3D::setAngularVelocity);
    c.method("setKinematic", &Body3D::setKinematic)
        .method("addImpulse", &Body3D::addImpulse)
        .method("wakeUp", &Body3D::wakeUp);
}

// detach clears world_, so after onDisable this does nothing.
Body3D::~Body3D() {
    if (world_) world_->detach(this);
}

// If the object already has another body, the world ignores this one and world_ stays null, so
// later setters only store.
void Body3D::onEnable() {
    if (Physics3DWorld* w = Physics3DWorld::get()) w->attach(this);
}

void Body3D::onDisable() {
    if (world_) world_->detach(this);
}

void Body3D::setBodyType(BodyType3D type) {
    if (type == bodyType_) return;
    if (rb_ && bodyType_ == BodyType3D::Dynamic) {
        velocity_ = fromBt(rb_->getLinearVelocity());
        angularVelocity_ = fromBt(rb_->getAngularVelocity()) * kRad2Deg;
    }
    bodyType_ = type;
    if (world_) world_->rebuild(this);
}

// The rebuild also places the body at its object's pose and wakes a dynamic one; one already in
// the world keeps its velocity.
void Body3D::settingsChanged() {
    if (world_) world_->rebuild(this);
}

void Body3D::setMass(float mass) {
    // Written as a negation so that NaN is refused along with zero and negatives. addImpulse
    // divides by mass_ and relies on this.
    if (!(mass > 0)) {
        Log::warning("Body3D on \"" + object().path() + "\": a mass of " + std::to_string(mass) +
                     " is refused; it keeps " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    settingsChanged();
}

void Body3D::setUseGravity(bool on) {
    useGravity_ = on;
    settingsChanged();
}

void Body3D::setLinearDrag(float d) {
    // Only the lower bound is applied here; the rebuild caps drag at 1, so 3 reads back as 3 but
    // damps as 1.
    linearDrag_ = d < 0 ? 0 : d;
    settingsChanged();
}

void Body3D::setAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    settingsChanged();
}

void Body3D::setFreeze(int axis, bool on) {
    freeze_[axis] = on;
    settingsChanged();
}

Vec3 Body3D::velocity() const { return rb_ ? fromBt(rb_->getLinearVelocity()) : velocity_; }

void Body3D::setVelocity(Vec3 v) {
    if (bodyType_ != BodyType3D::Dynamic) return;  // nothing moves a kinematic or static body but its object
    velocity_ = v;
    if (rb_) {
        rb_->setLinearVelocity(toBt(v));
        // A sleeping body is not moved by the step, so it has to be woken for the new velocity to
        // show.
        rb_->activate(true);
    }
}

Vec3 Body3D::angularVelocity() const {
    return rb_ ? fromBt(rb_->getAngularVelocity()) * kRad2Deg : angularVelocity_;
}

void Body3D::setAngularVelocity(Vec3 degreesPerSecond) {
    if (bodyType_ != BodyType3D::Dynamic) return;
    angularVelocity_ = degreesPerSecond;
    if (rb_) {
        // Bullet works in radians: 180 degrees per second is handed over as about 3.14.
        rb_->setAngularVelocity(toBt(degreesPerSecond * kDeg2Rad));
        rb_->activate(true);
    }
}

void Body3D::addImpulse(Vec3 impulse) {
    if (bodyType_ != BodyType3D::Dynamic) return;
    if (rb_) {
        rb_->applyCentralImpulse(toBt(impulse));
        rb_->activate(true);
    } else {
        // Out of the world the impulse becomes stored velocity: 6 on a mass of 2 adds 3, which
        // takes effect on joining.
        velocity_ += impulse / mass_;
    }
}

// The type check matters because the world puts static bodies in Bullet's sleeping state too.
bool Body3D::isSleeping() const { return rb_ && bodyType_ == BodyType3D::Dynamic && !rb_->isActive(); }

void Body3D::wakeUp() {
    if (rb_ && bodyType_ == BodyType3D::Dynamic) rb_->activate(true);
}

}  // namespace engine
