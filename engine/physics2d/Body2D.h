#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class Hinge2D;
class Physics2DWorld;

enum class BodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
const EnumNames& describeEnum(BodyType2D*);

// Which of position x, position y and rotation the simulation keeps fixed. A set of flags.
enum class Constraints2D : int32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr Constraints2D operator|(Constraints2D a, Constraints2D b) {
    return static_cast<Constraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Constraints2D operator&(Constraints2D a, Constraints2D b) {
    return static_cast<Constraints2D>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr Constraints2D operator~(Constraints2D a) {
    return static_cast<Constraints2D>(~static_cast<int32_t>(a) & 7);
}
constexpr bool hasFlag(Constraints2D set, Constraints2D flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// Force: acts over the next physics step only. Impulse: changes the velocity at once.
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
const EnumNames& describeEnum(ForceMode2D*);

// Constraints read and write as names joined by '|' ("FreezePositionX|FreezeRotation", "FreezeAll", "None"),
// an array of names, or a number.
template <>
struct Reflect<Constraints2D> {
    static const TypeDesc& desc();
};

// An object's world pose as a walk up its parent chain works it out, and how many objects that chain holds.
struct ChainPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    int depth = 0;
};

// A 2D rigid body on its object. Colliders on the object and below it (down to the next body) are its shapes.
// The body's origin is the object's world position and its angle the object's rotation about z.
class Body2D final : public Component {
    MD_COMPONENT(Body2D)

public:
    Body2D() = default;
    ~Body2D() override;

    BodyType2D bodyType() const { return bodyType_; }
    void setBodyType(BodyType2D type);
    bool isDynamic() const { return bodyType_ == BodyType2D::Dynamic; }

    // A body that is not simulated takes part in nothing (no contacts, no queries) but keeps its state.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);

    // The mass is the set value unless useAutoMass, in which case it follows the colliders' densities.
    float mass() const;
    void setMass(float mass);
    // The mass the simulation is using right now (0 while not in the world or not dynamic).
    float simulatedMass() const;
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);

    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    Constraints2D constraints() const { return constraints_; }
    void setConstraints(Constraints2D c);

    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool on);
    bool isSleeping() const;
    void wakeUp();
    void sleep();

    bool bullet() const { return bullet_; }
    void setBullet(bool on);

    void addForce(Vec2 force) { addForce(force, ForceMode2D::Force); }
    void addForce(Vec2 force, ForceMode2D mode);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's pose (the object's until the body is in the world).
    Vec2 position() const;
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;
    // Moves body and object at once.
    void movePosition(Vec2 worldPosition);
    void moveRotation(float degrees);

    bool isInWorld() const { return body_ != nullptr; }
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    b2Body* box2dBody() const { return body_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2DWorld;
    friend class Collider2D;
    friend class Hinge2D;

    void enterWorld();
    void leaveWorld();
    void applyMass();
    void pullPose();  // body to the object's pose
    void applyFixedRotation();
    void forgetWorld();  // the world went away first
    Vec2 lockVelocity(Vec2 v) const;

    // What every step reads and writes, first and together; the settings after.
    b2Body* body_ = nullptr;
    uint32_t syncedVersion_ = 0;   // the object's world version when body and object last agreed
    float lastX_ = 0, lastY_ = 0, lastZ_ = 0, lastAngle_ = 0;  // the pose last written or read
    Constraints2D constraints_ = Constraints2D::None;
    uint32_t parentVersion_ = 0;  // the parent's pose below, while its chain version is this
    bool hasChildren_ = false;    // whether its object had children, as of children epoch childrenSeen_
    ChainPose parentPose_;        // the parent's, while its chain version is parentVersion_
    uint64_t childrenSeen_ = 0;
    float anchorX_ = 0, anchorY_ = 0;  // where frozen axes are held during a step

    Physics2DWorld* world_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint32_t index_ = UINT32_MAX;  // in the world's body list
    int depth_ = 0;                // parents step before children when poses are written back

    BodyType2D bodyType_ = BodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    bool sleepingAllowed_ = true;
    bool bullet_ = false;
};

}  // namespace engine
