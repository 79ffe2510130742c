/*
 * Ties a scene object to a Box2D body while keeping the settings in fields that outlive that body.
 * Setters store the value and pass it on if a body exists, so they also work before the object is
 * enabled; enterWorld then builds the body from the fields. leaveWorld saves the motion, destroys
 * the body and hands its colliders on. Angles are degrees on the outside and radians in Box2D,
 * with the conversion done where the two meet. A reflection type for the constraint flags lives
 * here too.
 */
#include "engine/physics2d/Body2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DInternal.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

const EnumNames& describeEnum(BodyType2D*) {
    static const EnumNames names{{{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}}};
    return names;
}

const EnumNames& describeEnum(ForceMode2D*) {
    static const EnumNames names{{{"Force", 0}, {"Impulse", 1}}};
    return names;
}

namespace {

struct ConstraintName {
    const char* name;
    int bits;
};
// Combined names carry several bits: FreezePosition is 1 | 2 = 3.
constexpr ConstraintName kConstraintNames[] = {
    {"None", 0},           {"FreezePositionX", 1}, {"FreezePositionY", 2},
    {"FreezePosition", 3}, {"FreezeRotation", 4},  {"FreezeAll", 7},
};

// Adds the bits of a matching name to those already in `bits`, so repeated calls build a set:
// "FreezePositionX" then "FreezeRotation" gives 1 | 4 = 5. The match is exact, including case, and
// an unknown name leaves `bits` as it was.
bool constraintBits(std::string_view word, int& bits) {
    for (auto& n : kConstraintNames)
        if (word == n.name) { bits |= n.bits; return true; }
    return false;
}

// Reading collects into a local set and stores it only when the whole input was good, so a failed
// read leaves the destination's old value in place.
class ConstraintsDesc final : public TypeDesc {
public:
    std::string name() const override { return "constraints"; }
    void read(void* dst, const Json& j, ReadContext& ctx) const override {
        int bits = 0;
        bool ok = true;
        // Empty words are skipped, so separators may stand side by side: "FreezePositionX |
        // FreezeRotation" splits into two names and two empty words. An unknown word does not stop
        // the loop, so one read can report several bad names.
        auto word = [&](std::string_view w) {
            if (!w.empty() && !constraintBits(w, bits)) {
                ctx.error("unknown constraint \"" + std::string(w) +
                          "\" (None, FreezePositionX, FreezePositionY, FreezePosition, FreezeRotation, FreezeAll)");
                ok = false;
            }
        };
        if (j.is_number_integer()) {
            int v = j.get<int>();
            if (v < 0 || v > 7) { ctx.error("constraints must be 0 to 7, got " + brief(j)); return; }
            bits = v;
        } else if (j.is_string()) {
            const std::string s = j.get<std::string>();
            size_t start = 0;
            // Runs one step past the last character so that the end of the string closes the last
            // word.
            for (size_t i = 0; i <= s.size(); ++i) {
                if (i == s.size() || s[i] == '|' || s[i] == ',' || s[i] == ' ') {
                    word(std::string_view(s).substr(start, i - start));
                    start = i + 1;
                }
            }
        } else if (j.is_array()) {
            for (auto& e : j) {
                if (!e.is_string()) { ctx.error("expected constraint names, got " + brief(j)); return; }
                word(e.get<std::string>());
            }
        } else {
            ctx.error("expected constraints (names joined by '|', an array of names or 0 to 7), got " + brief(j));
            return;
        }
        if (ok) *static_cast<Constraints2D*>(dst) = static_cast<Constraints2D>(bits);
    }
    Json write(const void* src) const override {
        int bits = static_cast<int>(*static_cast<const Constraints2D*>(src)) & 7;
        if (bits == 0) return "None";
        if (bits == 7) return "FreezeAll";
        std::string out;
        // Joins single flags only, so 3 is written as "FreezePositionX|FreezePositionY" rather
        // than "FreezePosition"; read() turns both into the same bits.
        for (int flag : {1, 2, 4}) {
            if (!(bits & flag)) continue;
            if (!out.empty()) out += '|';
            out += flag == 1 ? "FreezePositionX" : flag == 2 ? "FreezePositionY" : "FreezeRotation";
        }
        return out;
    }
    void copy(void* dst, const void* src, CopyContext&) const override {
        std::memcpy(dst, src, sizeof(Constraints2D));
    }
};

b2BodyType b2TypeOf(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Counts ancestors: a root object gives 0, a child of a root gives 1.
int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

const TypeDesc& Reflect<Constraints2D>::desc() {
    static ConstraintsDesc d;
    return d;
}

void Body2D::describe(ClassBuilder<Body2D>& c) {
    c.property("bodyType", &Body2D::bodyType, &Body2D::setBodyType)
        .property("simulated", &Body2D::simulated, &Body2D::setSimulated)
        .property("gravityScale", &Body2D::gravityScale, &Body2D::setGravityScale)
        .property("useAutoMass", &Body2D::useAutoMass, &Body2D::setUseAutoMass)
        .property("mass", &Body2D::mass, &Body2D::setMass)
        .property("linearDrag", &Body2D::linearDrag, &Body2D::setLinearDrag)
        .property("angularDrag", &Body2D::angularDrag, &Body2D::setAngularDrag)
        .property("velocity", &Body2D::velocity, &Body2D::setVelocity)
        .property("angularVelocity", &Body2D::angularVelocity, &Body2D::setAngularVelocity)
        .property("constraints", &Body2D::constraints, &Body2D::setConstraints)
        .property("sleepingAllowed", &Body2D::sleepingAllowed, &Body2D::setSleepingAllowed)
        .property("bullet", &Body2D::bullet, &Body2D::setBullet);
    // addForce is overloaded, so a cast has to pick the overload meant by each registration.
    c.method("addForce", static_cast<void (Body2D::*)(Vec2)>(&Body2D::addForce))
        .method("addForce", static_cast<void (Body2D::*)(Vec2, ForceMode2D)>(&Body2D::addForce))
        .method("addTorque", &Body2D::addTorque)
        .method("wakeUp", &Body2D::wakeUp)
        .method("sleep", &Body2D::sleep)
        .method("movePosition", &Body2D::movePosition)
        .method("moveRotation", &Body2D::moveRotation);
}

// Colliders are detached before DestroyBody, which frees any fixtures still on the body and would
// leave them with dangling pointers. Unlike leaveWorld, this looks for no new body for them and
// saves no motion.
Body2D::~Body2D() {
    // Normally gone through onDisable; this only guards against an object torn down without it.
    if (body_ && world_) {
        for (Collider2D* c : colliders_) {
            c->destroyFixtures();
            c->body_ = nullptr;
            c->host_ = nullptr;
        }
        colliders_.clear();
        world_->removeBody(this);
        world_->box2dWorld().DestroyBody(body_);
        body_ = nullptr;
    }
}

void Body2D::onEnable() { enterWorld(); }
void Body2D::onDisable() { leaveWorld(); }
void Body2D::onDestroy() { leaveWorld(); }

// Box2D can fix a body's rotation but has no lock for a single position axis, so frozen axes have
// their velocity zeroed: {3, 4} with FreezePositionX becomes {0, 4}.
Vec2 Body2D::lockVelocity(Vec2 v) const {
    if (hasFlag(constraints_, Constraints2D::FreezePositionX)) v.x = 0;
    if (hasFlag(constraints_, Constraints2D::FreezePositionY)) v.y = 0;
    return v;
}

// Does nothing when a body already exists. The order matters: the b2Body must exist before
// colliders can attach to it, and applyMass comes last because it works from the attached shapes.
void Body2D::enterWorld() {
    if (body_) return;
    Physics2DWorld* w = Physics2DWorld::get();
    if (!w) {
        Log::warningOnce("physics2d-absent", "Body2D: this engine has no 2D physics; bodies stay inert");
        return;
    }
    world_ = w;
    Transform& t = transform();
    Vec3 p = t.position();
    b2BodyDef def;
    def.type = b2TypeOf(bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = t.rotation().zDegrees() * kDeg2Rad;
    // A NaN or infinite pose would spread through the simulation, so the body starts at the origin
    // with angle 0 instead.
    if (!finitePose(p, def.angle)) {
        warnNonFinitePose(object());
        def.position.SetZero();
        def.angle = 0;
    }
    def.linearVelocity = engine::toB2(lockVelocity(velocity_));
    def.angularVelocity = hasFlag(constraints_, Constraints2D::FreezeRotation) ? 0 : angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.allowSleep = sleepingAllowed_;
    def.fixedRotation = hasFlag(constraints_, Constraints2D::FreezeRotation);
    def.bullet = bullet_;
    def.enabled = simulated_;
    def.gravityScale = gravityScale_;
    // Leads from a b2Body back to its component. It is a raw address, so the b2Body must not
    // outlive this object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w->box2dWorld().CreateBody(&def);
    // Taken from `def` rather than `p`, so that the fallback pose is what gets recorded when it
    // was used.
    lastX_ = def.position.x;
    lastY_ = def.position.y;
    lastZ_ = p.z;
    lastAngle_ = def.angle;
    depth_ = depthOf(object());
    w->addBody(this);
    syncedVersion_ = Physics2DWorld::chainVersion(object(), nullptr);

    // Colliders below that have no nearer body are ours from now on.
    for (Collider2D* c : object().getComponentsInChildren<Collider2D>()) {
        if (!c->world_ || c->body_ == this) continue;
        // A collider below a nested body has that body as its nearest, so it is left alone here.
        if (Collider2D::nearestBody(c->object()) == this) c->attachTo(this);
    }
    applyMass();
}

// Can be called twice in a row, as onDisable followed by onDestroy may do: the second call finds
// no body and returns.
void Body2D::leaveWorld() {
    if (!body_ || !world_) {
        world_ = nullptr;
        return;
    }
    // Keep the motion, so a body put back carries on.
    velocity_ = fromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;

    // The loops walk a local list, so changes to colliders_ along the way cannot upset them, and
    // colliders_ is left empty for the next enterWorld.
    std::vector<Collider2D*> orphans;
    orphans.swap(colliders_);
    for (Collider2D* c : orphans) {
        c->destroyFixtures();
        c->body_ = nullptr;
        c->host_ = nullptr;
    }
    // body_ is cleared before DestroyBody, so whatever is told of the destruction already sees
    // this component as out of the world.
    Physics2DWorld* w = world_;
    b2Body* b = body_;
    body_ = nullptr;
    w->removeBody(this);
    w->box2dWorld().DestroyBody(b);  // hinges on it hear of it through the world
    world_ = nullptr;

    // Colliders that stay move to the next body above, or become static.
    for (Collider2D* c : orphans) {
        if (!c->world_) continue;
        // A collider that is going away or inactive leaves the world too, instead of getting new
        // fixtures on another body.
        if (c->object().isMarkedForDestroy() || !c->object().activeInHierarchy()) {
            c->leaveWorld();
            continue;
        }
        c->attachTo(Collider2D::nearestBody(c->object()));
    }
}

// Drops the pointers without calling Box2D, because the body went with its world and must not be
// touched. UINT32_MAX marks the component as being in no body list.
void Body2D::forgetWorld() {
    world_ = nullptr;
    body_ = nullptr;
    colliders_.clear();
    index_ = UINT32_MAX;
}

// Has to run after a change of shapes, body type or fixed rotation. ResetMassData works the mass
// out from the fixtures' densities: with useAutoMass that is the final answer, otherwise it
// supplies the centre and inertia that are scaled to the set mass. Static and kinematic bodies
// have no mass to set.
void Body2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass_) return;
    // Box2D works mass out from densities whenever shapes or fixed rotation change: keep the set mass, with the
    // shapes' distribution of it.
    b2MassData md;
    body_->GetMassData(&md);
    const float m = std::max(mass_, 1e-6f);
    b2MassData out;
    out.mass = m;
    out.center = md.center;
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // off, the rest scaled by the mass ratio, and the offset part added back for the new mass.
    // With md.mass 2, centre {1, 0} and md.I 3, centralI is 3 - 2 * 1 = 1; for m = 4, out.I is 1 *
    // (4 / 2) + 4 * 1 = 6.
    const float c2 = b2Dot(md.center, md.center);
    const float centralI = md.I - md.mass * c2;
    out.I = md.mass > 0 && centralI > 0 ? centralI * (m / md.mass) + m * c2 : 0;
    body_->SetMassData(&out);
}

// SetFixedRotation makes Box2D recompute the mass from the shapes, so applyMass must follow to
// restore a set mass.
void Body2D::applyFixedRotation() {
    if (!body_) return;
    body_->SetFixedRotation(hasFlag(constraints_, Constraints2D::FreezeRotation));
    applyMass();
}

void Body2D::setBodyType(BodyType2D type) {
    // An enum can hold any integer after a cast, so the range is checked before the value is
    // stored.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2) {
        Log::error("Body2D.bodyType: " + std::to_string(static_cast<int>(type)) + " is not a body type");
        return;
    }
    bodyType_ = type;
    if (!body_) return;
    if (body_->GetType() == b2TypeOf(type)) return;
    // SetType also resets the mass data, hence the applyMass after it.
    body_->SetType(b2TypeOf(type));
    applyMass();
    if (type == BodyType2D::Dynamic) body_->SetAwake(true);
}

void Body2D::setSimulated(bool on) {
    simulated_ = on;
    if (body_) body_->SetEnabled(on);
}

void Body2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not apply gravity to a sleeping body, so without this the new scale would
        // show only once something else woke it.
        body_->SetAwake(true);
    }
}

float Body2D::mass() const {
    if (useAutoMass_ && body_) return body_->GetMass();
    return mass_;
}

float Body2D::simulatedMass() const { return body_ ? body_->GetMass() : 0; }

void Body2D::setMass(float m) {
    // Written as a negated test so that NaN, which fails every comparison, is caught along with
    // zero and negative values.
    if (!(m > 0)) {
        Log::warning("Body2D.mass: " + std::to_string(m) + " is not positive on " + object().path() +
                     "; using 0.0001");
        m = 0.0001f;
    }
    mass_ = m;
    applyMass();
}

void Body2D::setUseAutoMass(bool on) {
    useAutoMass_ = on;
    applyMass();
}

void Body2D::setLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Body2D::setAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

Vec2 Body2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

// A NaN or infinite velocity is refused whole, even if only one component is bad, and the previous
// velocity stays.
void Body2D::setVelocity(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        warnNonFinitePose(object());
        return;
    }
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(engine::toB2(lockVelocity(v)));
}

float Body2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    // Box2D turns a fixed-rotation body that is given a spin: hold it.
    if (body_)
        body_->SetAngularVelocity(hasFlag(constraints_, Constraints2D::FreezeRotation)
                                      ? 0
                                      : degreesPerSecond * kDeg2Rad);
}

// Keeps only the three flag bits. Motion the body already has along newly frozen axes is stopped
// here too, since the flags alone would not take it away.
void Body2D::setConstraints(Constraints2D c) {
    constraints_ = static_cast<Constraints2D>(static_cast<int>(c) & 7);
    if (!body_) return;
    applyFixedRotation();
    if (hasFlag(constraints_, Constraints2D::FreezeRotation)) body_->SetAngularVelocity(0);
    body_->SetLinearVelocity(engine::toB2(lockVelocity(fromB2(body_->GetLinearVelocity()))));
    body_->SetAwake(true);
}

void Body2D::setSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}

bool Body2D::isSleeping() const { return body_ && !body_->IsAwake(); }
void Body2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}
// Box2D zeroes the velocities and pending forces of a body put to sleep, so wakeUp does not bring
// the earlier motion back.
void Body2D::sleep() {
    if (body_) body_->SetAwake(false);
}

void Body2D::setBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

// Without a body the force is dropped, not kept for later. An impulse changes the velocity at once
// by impulse / mass: {6, 0} on a dynamic body of mass 2 adds 3 to x. The `true` wakes a sleeping
// body, which would otherwise ignore the call.
void Body2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(engine::toB2(force), true);
    else
        body_->ApplyForceToCenter(engine::toB2(force), true);
}

// Off the centre of mass this also turns the body: {0, 2} applied 3 units to the right of the
// centre adds a torque of 3 * 2 = 6.
void Body2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(engine::toB2(force), engine::toB2(worldPoint), true);
    else
        body_->ApplyForce(engine::toB2(force), engine::toB2(worldPoint), true);
}

void Body2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

Vec2 Body2D::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position().xy(); }

float Body2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation().zDegrees();
}

Vec2 Body2D::worldCenterOfMass() const {
    return body_ ? fromB2(body_->GetWorldCenter()) : transform().position().xy();
}

// Writes the object first, keeping its z, and then has pullPose carry the pose over to the body.
void Body2D::movePosition(Vec2 p) {
    Transform& t = transform();
    t.setPosition({p.x, p.y, t.position().z});
    pullPose();
}

void Body2D::moveRotation(float degrees) {
    transform().setRotation(Quat::fromZ(degrees));
    pullPose();
}

// Places the body at the object's pose in one jump, with no sweep through what lies between. Does
// nothing without a body.
void Body2D::pullPose() {
    if (!body_) return;
    Transform& t = transform();
    Vec3 p = t.position();
    float a = t.rotation().zDegrees() * kDeg2Rad;
    if (!finitePose(p, a)) {
        // The object goes back to where its body is.
        warnNonFinitePose(object());
        b2Vec2 bp = body_->GetPosition();
        // Box2D knows no z, so a finite z is kept and a bad one falls back to the last recorded
        // value.
        t.setPosition({bp.x, bp.y, std::isfinite(p.z) ? p.z : lastZ_});
        t.setRotation(Quat::fromZ(body_->GetAngle() / kDeg2Rad));
        p = t.position();
        // Read straight from the body, because going through the quaternion could lose whole
        // turns.
        a = body_->GetAngle();
    }
    body_->SetTransform({p.x, p.y}, a);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    lastX_ = p.x;
    lastY_ = p.y;
    lastZ_ = p.z;
    lastAngle_ = a;
    // Must come after the transform writes above, so that the version recorded is the one at which
    // body and object agree.
    syncedVersion_ = Physics2DWorld::chainVersion(object(), nullptr);
}

}  // namespace engine
