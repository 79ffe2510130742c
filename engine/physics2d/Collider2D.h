#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Body2D;
class Physics2DWorld;
class ShapeBuilder;

// Where a collider's shapes sit in its body's frame: its object's pose relative to the body's object, and the
// object's world scale (sizes are local units times world scale).
struct ShapeFrame {
    Vec2 position{};
    float angle = 0;  // radians
    Vec2 scale{1, 1};
    bool operator==(const ShapeFrame&) const = default;
};

// The shape of an object for contacts and queries. Enabled colliders are in the world; disabling one takes it
// out, enabling puts it back with all its settings and ignored pairs. The collider belongs to the body on its own
// object or the nearest one above; with none anywhere above, it is static where its object is.
class Collider2D : public Component {
    MD_COMPONENT(Collider2D)

public:
    Collider2D() = default;
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // In the object's local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    float density() const { return density_; }
    void setDensity(float d);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with, or null when it is static.
    Body2D* attachedBody() const { return body_; }
    bool isInWorld() const { return !fixtures_.empty(); }
    int layer() const;

    // Takes a changed object layer into account for new and current contacts.
    void refilter();
    // Rebuilds the shapes from the current settings, scale and placement.
    void rebuild();
    bool overlapPoint(Vec2 worldPoint) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Adds the collider's shapes in its object's local units; the builder maps them into the body.
    virtual void buildShapes(ShapeBuilder& b) const = 0;
    // Derived setters call this after a change of shape.
    void shapeChanged();

private:
    friend class Physics2DWorld;
    friend class Body2D;
    friend struct Contact2D;

    static Body2D* nearestBody(const SceneObject& o);  // on o or above, in the world
    void enterWorld();
    void leaveWorld();
    void attachTo(Body2D* body);  // null: a static host of its own
    void createFixtures();
    void destroyFixtures();
    ShapeFrame computeFrame() const;
    uint32_t chainVersion() const;  // change counter of the object's pose relative to its body's object
    void refreshPlacement();        // after the object moved relative to its body, or was scaled
    void forgetWorld();
    void untrackSelf();
    bool hasListeners(uint64_t step) { return listenerStep_ == step ? listeners_ : checkListeners(step); }
    bool checkListeners(uint64_t step);
    // The components of its object that may handle reports, in the object's order: a delivery calls these only.
    const std::vector<Component*>& reportTargets() {
        return targetsVersion_ == object().componentsVersion() ? targets_ : findReportTargets();
    }
    const std::vector<Component*>& findReportTargets();
    // False only when the targets are current and none of them handles the hook.
    bool mayHear(Component::ReportHook hook) const {
        return (targetHooks_ & hook) || targetsVersion_ != object().componentsVersion();
    }

    // Read for every touching pair each step: kept together.
    uint64_t listenerStep_ = UINT64_MAX;
    uint32_t targetsVersion_ = 0;  // the object's component-list version the targets were taken at; 0: never
    bool listeners_ = false;
    // The report hooks some target had not given up on when the targets were taken. A hook's default only ever
    // adds itself to what a component ignores, so a hook missing here is one no target handles.
    uint8_t targetHooks_ = 0;
    std::vector<Component*> targets_;
    size_t targetsFrom_ = 0;  // how many components the object had then
    Physics2DWorld* world_ = nullptr;  // while in the world
    Body2D* body_ = nullptr;
    SceneObject* bodyObject_ = nullptr;  // body_'s object while body_ is set: reports name it without a look at the body
    bool isTrigger_ = false;

    Vec2 offset_{};
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Physics2DWorld* home_ = nullptr;   // the world that keeps its ignored pairs
    b2Body* host_ = nullptr;   // the Box2D body the fixtures live on
    bool ownsHost_ = false;    // a static body of its own
    std::vector<b2Fixture*> fixtures_;
    ShapeFrame frame_{};
    uint32_t syncedVersion_ = 0;
    uint32_t index_ = UINT32_MAX;         // in the world's collider list
    uint32_t trackedIndex_ = UINT32_MAX;  // in the list checked before each step
    std::vector<uint32_t> pairs_;         // touching pairs it is part of
    int ignoreCount_ = 0;
    uint32_t queryStamp_ = 0;
};

}  // namespace engine
