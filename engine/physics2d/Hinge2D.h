#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class Body2D;
class Physics2DWorld;

// Pins the body on this object to `connectedBody` (or to a fixed point of the world when there is none) at
// `anchor`, letting them turn about it. Linked bodies do not collide with each other unless enableCollision.
class Hinge2D final : public Component {
    MD_COMPONENT(Hinge2D)

    // Every step reads these two with connectedBody, for every hinge: kept on one line with it.
    b2Joint* joint_ = nullptr;
    const void* linkedTo_ = nullptr;  // the connected body the link was made with

public:
    Ref<Body2D> connectedBody;

    // The hinge point in this object's local units, and in the connected body's (worked out from the current
    // poses when autoConfigureConnectedAnchor).
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float lowerAngle() const { return lowerAngle_; }  // degrees
    void setLowerAngle(float deg);
    float upperAngle() const { return upperAngle_; }
    void setUpperAngle(float deg);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    float motorSpeed() const { return motorSpeed_; }  // degrees per second
    void setMotorSpeed(float degPerSec);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMaxMotorTorque(float t);

    void setConnectedBody(Body2D* body);
    // Relative angle of the two bodies since the link was made, degrees.
    float jointAngle() const;
    bool isLinked() const { return joint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2DWorld;
    void tryLink();
    void unlink();
    void relink();
    void jointLost();  // Box2D removed it with one of its bodies
    void applyLimitsAndMotor();
    void forgetWorld();

    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 359;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;

    Physics2DWorld* world_ = nullptr;
    bool linkedToWorld_ = false;
    uint32_t index_ = UINT32_MAX;
};

}  // namespace engine
