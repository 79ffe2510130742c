#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class Physics3DWorld;

// Dynamic: moved by the simulation, which writes its pose back to the object. Kinematic: follows its object and
// pushes dynamic bodies, but nothing moves it. Static: never moves.
enum class BodyType3D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
const EnumNames& describeEnum(BodyType3D*);

// A 3D rigid body on its object. The enabled 3D colliders on the same object are its shapes; colliders on an
// object without a body are static where that object is.
class Body3D final : public Component {
    MD_COMPONENT(Body3D)

public:
    Body3D() = default;
    ~Body3D() override;

    BodyType3D bodyType() const { return bodyType_; }
    // Switching keeps the object where it is; a body made kinematic or static stops at once.
    void setBodyType(BodyType3D type);
    bool isKinematic() const { return bodyType_ == BodyType3D::Kinematic; }
    void setKinematic(bool on) { setBodyType(on ? BodyType3D::Kinematic : BodyType3D::Dynamic); }

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // Rotation about these world axes is held fixed (a sprite that must keep facing the camera).
    bool freezeRotationX() const { return freeze_[0]; }
    bool freezeRotationY() const { return freeze_[1]; }
    bool freezeRotationZ() const { return freeze_[2]; }
    void setFreezeRotationX(bool on) { setFreeze(0, on); }
    void setFreezeRotationY(bool on) { setFreeze(1, on); }
    void setFreezeRotationZ(bool on) { setFreeze(2, on); }

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);
    void addImpulse(Vec3 impulse);

    bool isSleeping() const;
    void wakeUp();
    bool isInWorld() const { return rb_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics3DWorld;
    void setFreeze(int axis, bool on);
    void settingsChanged();  // mass, drag, gravity or freeze: pushed to the simulation at once

    BodyType3D bodyType_ = BodyType3D::Dynamic;
    float mass_ = 1;
    bool useGravity_ = true;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freeze_[3] = {false, false, false};
    Vec3 velocity_{};         // held while out of the world
    Vec3 angularVelocity_{};  // degrees per second, held while out of the world

    Physics3DWorld* world_ = nullptr;
    btRigidBody* rb_ = nullptr;  // set by the world while the body is in it
};

}  // namespace engine
