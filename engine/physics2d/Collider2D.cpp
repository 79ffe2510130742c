/*
 * Turns a collider's settings and its object's pose into Box2D fixtures and keeps them in step
 * with both. Entering the world looks up the nearest body and passes it to attachTo, which picks
 * the host, computes the frame and creates the fixtures; without a body the collider owns a static
 * host. Shape changes go through rebuild, while refreshPlacement reattaches or rebuilds after a
 * move. The builder maps local points into the host's frame and refuses shapes Box2D could not
 * take. Fixtures must go before an owned host, since destroying a b2Body frees them and would
 * leave fixtures_ dangling.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Physics2DInternal.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {

// The tolerance is absolute up to magnitude 1 and relative above it: 0.00001 for values around
// 0.1, but 0.01 for values around 1000, where float rounding is coarser.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }

bool nearFrame(const ShapeFrame& a, const ShapeFrame& b) {
    return near(a.position.x, b.position.x) && near(a.position.y, b.position.y) && near(a.angle, b.angle) &&
           near(a.scale.x, b.scale.x) && near(a.scale.y, b.scale.y);
}

// Brings the difference of two angles back to within half a turn, so equal poses compare equal:
// 350 degrees minus 10 gives 340, which becomes -20.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

}  // namespace

void Collider2D::describe(ClassBuilder<Collider2D>& c) {
    c.property("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger)
        .property("offset", &Collider2D::offset, &Collider2D::setOffset)
        .property("density", &Collider2D::density, &Collider2D::setDensity)
        .property("friction", &Collider2D::friction, &Collider2D::setFriction)
        .property("bounciness", &Collider2D::bounciness, &Collider2D::setBounciness);
    c.method("rebuild", &Collider2D::rebuild).method("refilter", &Collider2D::refilter);
}

Collider2D::~Collider2D() {
    // Normally gone through onDisable/onDestroy; this guards against a teardown without them.
    if (world_) {
        destroyFixtures();
        if (body_) {
            auto& list = body_->colliders_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            body_ = nullptr;
        }
        if (ownsHost_ && host_) world_->box2dWorld().DestroyBody(host_);
        host_ = nullptr;
        untrackSelf();
        world_->removeCollider(this);
        world_ = nullptr;
    }
    // home_ outlives world_, so a collider destroyed while disabled still has its ignored pairs
    // dropped.
    if (home_ && ignoreCount_ > 0) home_->colliderGone(this);
}

void Collider2D::onEnable() { enterWorld(); }
void Collider2D::onDisable() { leaveWorld(); }
void Collider2D::onDestroy() {
    leaveWorld();
    if (home_ && ignoreCount_ > 0) home_->colliderGone(this);
}

int Collider2D::layer() const { return object().layer(); }

// A body component whose Box2D body does not exist is passed over, and the search goes on to the
// parents.
Body2D* Collider2D::nearestBody(const SceneObject& o) {
    for (const SceneObject* s = &o; s; s = s->parent())
        for (auto& c : s->components())
            if (auto* b = dynamic_cast<Body2D*>(c.get()); b && b->body_) return b;
    return nullptr;
}

void Collider2D::enterWorld() {
    if (world_) return;
    Physics2DWorld* w = Physics2DWorld::get();
    if (!w) {
        Log::warningOnce("physics2d-absent", "Collider2D: this engine has no 2D physics; colliders stay inert");
        return;
    }
    // leaveWorld clears world_ but leaves home_, which is how ignored pairs survive a disable and
    // enable.
    world_ = home_ = w;
    w->addCollider(this);
    attachTo(nearestBody(object()));
}

void Collider2D::leaveWorld() {
    if (!world_) return;
    destroyFixtures();
    if (body_) {
        auto& list = body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        Body2D* b = body_;
        body_ = nullptr;
        // Runs once the fixtures are gone and the collider is off the body's list, so the mass is
        // worked out without it.
        b->applyMass();
    }
    if (ownsHost_ && host_) world_->box2dWorld().DestroyBody(host_);
    host_ = nullptr;
    ownsHost_ = false;
    untrackSelf();
    world_->removeCollider(this);
    world_ = nullptr;
}

// Clears the links without a single call into the world or Box2D, so it does not need either to be
// alive. The ignored pairs go too, unlike in leaveWorld.
void Collider2D::forgetWorld() {
    world_ = nullptr;
    home_ = nullptr;
    body_ = nullptr;
    host_ = nullptr;
    ownsHost_ = false;
    fixtures_.clear();
    pairs_.clear();
    ignoreCount_ = 0;
    index_ = trackedIndex_ = UINT32_MAX;
}

// Also the way to move between hosts: everything tied to the old one is undone before the new one
// is chosen. Passing the current body again is allowed and recreates the fixtures.
void Collider2D::attachTo(Body2D* body) {
    if (!world_) return;
    destroyFixtures();
    if (body_) {
        auto& list = body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        Body2D* old = body_;
        body_ = nullptr;
        // When the body stays the same, its mass is applied once at the end, with the new fixtures
        // in place.
        if (old != body) old->applyMass();
    }
    if (ownsHost_ && host_) world_->box2dWorld().DestroyBody(host_);
    host_ = nullptr;
    ownsHost_ = false;

    if (body && body->body_) {
        body_ = body;
        bodyObject_ = &body->object();
        host_ = body->body_;
        body->colliders_.push_back(this);
    } else {
        // No body anywhere above: static, where the object is.
        Transform& t = transform();
        Vec3 p = t.position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t.rotation().zDegrees() * kDeg2Rad;
        // A NaN or infinite pose would spoil Box2D's broad phase, so the host starts at the
        // origin; refreshPlacement moves it once the pose is finite.
        if (!finitePose(p, def.angle)) {
            warnNonFinitePose(object());
            def.position.SetZero();
            def.angle = 0;
        }
        host_ = world_->box2dWorld().CreateBody(&def);
        ownsHost_ = true;
    }
    // The frame depends on body_, and the fixtures on the frame, so this order matters.
    frame_ = computeFrame();
    syncedVersion_ = chainVersion();
    createFixtures();
    if (body_) body_->applyMass();
    // Tracked are colliders that can move apart from their host: those with a static host of their
    // own and those on an object below the body's. One on the body's own object has no relative
    // pose to follow.
    bool wants = ownsHost_ || (body_ && &body_->object() != &object());
    if (wants && trackedIndex_ == UINT32_MAX) world_->track(this);
    if (!wants) untrackSelf();
}

void Collider2D::untrackSelf() {
    if (world_ && trackedIndex_ != UINT32_MAX) world_->untrack(this);
    trackedIndex_ = UINT32_MAX;
}

// With a static host or the body on the same object, only the scale matters, as the host already
// carries the pose. Otherwise the world offset is turned back by the body's angle: a body at (1,
// 0) turned 90 degrees and a collider at (1, 2) give d = (0, 2) and a frame position of (2, 0).
ShapeFrame Collider2D::computeFrame() const {
    ShapeFrame f;
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    f.scale = {s.x, s.y};
    if (!body_ || &body_->object() == &object()) return f;
    const Transform& bt = body_->transform();
    Vec2 d = t.position().xy() - bt.position().xy();
    float ba = bt.rotation().zDegrees() * kDeg2Rad;
    float c = std::cos(ba), sn = std::sin(ba);
    f.position = {c * d.x + sn * d.y, -sn * d.x + c * d.y};
    f.angle = wrapAngle(t.rotation().zDegrees() * kDeg2Rad - ba);
    return f;
}

uint32_t Collider2D::chainVersion() const {
    return Physics2DWorld::chainVersion(object(), body_ ? &body_->object() : nullptr);
}

void Collider2D::refreshPlacement() {
    if (!world_) return;
    Body2D* nb = nearestBody(object());
    if (nb != body_) {  // moved under another body, or out from under one
        attachTo(nb);
        return;
    }
    if (ownsHost_ && host_) {
        Transform& t = transform();
        Vec3 p = t.position();
        float a = t.rotation().zDegrees() * kDeg2Rad;
        if (finitePose(p, a)) host_->SetTransform({p.x, p.y}, a);
        else warnNonFinitePose(object());
    }
    // Compared with a tolerance, because a child carried along by its body gets a slightly
    // different relative pose from rounding alone, and rebuilding for that would be wasted work.
    if (!nearFrame(computeFrame(), frame_)) rebuild();
    syncedVersion_ = chainVersion();
}

// Makes one fixture per shape the builder accepted. Box2D clones each shape, so the builder can be
// a local, and the user data leads from a fixture back to its collider.
void Collider2D::createFixtures() {
    if (!host_) return;
    ShapeBuilder sb(frame_);
    buildShapes(sb);
    if (sb.problem())
        Log::warning(object().path() + ": " + classInfo().name + " " + sb.problem() + "; that shape is left out");
    for (auto& s : sb.shapes()) {
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<const b2Shape*>(&s.round) : static_cast<const b2Shape*>(&s.polygon);
        fd.density = density_;
        fd.friction = friction_;
        fd.restitution = bounciness_;
        fd.isSensor = isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(host_->CreateFixture(&fd));
    }
}

void Collider2D::destroyFixtures() {
    if (fixtures_.empty()) return;
    std::vector<b2Fixture*> doomed;
    // Emptied first, because ending contacts can call back into the contact listener, and the
    // collider must not list fixtures that are being freed.
    doomed.swap(fixtures_);
    for (b2Fixture* f : doomed) {
        b2Body* b = f->GetBody();
        b->DestroyFixture(f);  // ends its touching contacts
    }
}

// Updates the fixtures in place when the new shapes match them in number and kind, and otherwise
// replaces them. A shape the builder refused also takes the second path, where createFixtures logs
// the reason.
void Collider2D::rebuild() {
    if (!world_ || !host_) return;
    frame_ = computeFrame();
    ShapeBuilder sb(frame_);
    buildShapes(sb);
    const auto& shapes = sb.shapes();
    bool inPlace = !sb.problem() && shapes.size() == fixtures_.size() && !fixtures_.empty();
    for (size_t i = 0; inPlace && i < shapes.size(); ++i)
        inPlace = (fixtures_[i]->GetType() == b2Shape::e_circle) == shapes[i].circle;
    if (inPlace) {
        // Same kinds of shape: change them where they are, so touching pairs stay touching (no exit and enter).
        for (size_t i = 0; i < shapes.size(); ++i) {
            b2Shape* dst = fixtures_[i]->GetShape();
            if (shapes[i].circle)
                *static_cast<b2CircleShape*>(dst) = shapes[i].round;
            else
                *static_cast<b2PolygonShape*>(dst) = shapes[i].polygon;
        }
        host_->SetTransform(host_->GetPosition(), host_->GetAngle());  // refreshes the broad-phase boxes
        // A sleeping body would not react to its new shape, for instance by falling when it no
        // longer reaches its support.
        if (host_->GetType() != b2_staticBody) host_->SetAwake(true);
    } else {
        destroyFixtures();
        createFixtures();
    }
    if (body_) body_->applyMass();
}

void Collider2D::shapeChanged() { rebuild(); }

void Collider2D::setTrigger(bool on) {
    // Setting the same value again must not end and restart the touching pairs.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (!host_) return;
    // A pair changes kind: end it and let it begin again as the other kind.
    destroyFixtures();
    createFixtures();
    if (body_) body_->applyMass();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setDensity(float d) {
    if (d < 0) {
        Log::warning("Collider2D.density: negative density " + std::to_string(d) + " taken as 0");
        d = 0;
    }
    density_ = d;
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    // SetDensity alone leaves the b2Body's mass as it was.
    if (body_) body_->applyMass();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    // SetFriction does not alter contacts that already exist: Box2D mixes the two frictions when a
    // contact is created.
    for (b2Fixture* x : fixtures_) x->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    for (b2Fixture* x : fixtures_) x->SetRestitution(b);
}

void Collider2D::refilter() {
    for (b2Fixture* f : fixtures_) f->Refilter();
}

bool Collider2D::overlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(engine::toB2(worldPoint))) return true;
    return false;
}

// ---- shapes ----------------------------------------------------------------------------------------------------

Vec2 ShapeBuilder::map(Vec2 local) const {
    // Scale comes first, in the object's own axes, then rotation, then the shift. With scale (2,
    // 1), a quarter turn and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then
    // (5, 2).
    Vec2 s{local.x * frame_.scale.x, local.y * frame_.scale.y};
    float c = std::cos(frame_.angle), sn = std::sin(frame_.angle);
    return Vec2{c * s.x - sn * s.y, sn * s.x + c * s.y} + frame_.position;
}

// A length has no direction, so the larger axis counts and mirroring is ignored: 0.5 under scale
// (2, -3) gives 1.5.
float ShapeBuilder::mapLength(float local) const {
    return local * std::max(std::fabs(frame_.scale.x), std::fabs(frame_.scale.y));
}

// Adds the convex hull of the mapped points, so a concave outline is filled in and the winding of
// the input does not matter. On failure it records a reason, adds nothing and returns false.
bool ShapeBuilder::addPolygon(const Vec2* points, int count, float skin) {
    if (count < 3) { fail("needs at least 3 points"); return false; }
    // Weld near points and take the convex hull as Box2D will, refusing what it would choke on.
    std::vector<Vec2> pts;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        Vec2 p = map(points[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) { fail("has a point that is not a number"); return false; }
        bool unique = true;
        for (auto& q : pts)
            if ((p - q).lengthSquared() < weld * weld) { unique = false; break; }
        if (unique) pts.push_back(p);
    }
    if (pts.size() < 3) { fail("is too small"); return false; }
    // Ordered by x, then y, as the hull walk needs: one pass builds the lower chain, a second one
    // back builds the upper.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t keeps the upper chain from popping points of the finished lower one.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a duplicate.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) { fail("is degenerate (no area)"); return false; }
    if (hull.size() > b2_maxPolygonVertices) { fail("has more than 8 hull points"); return false; }
    // Shoelace sum, twice the area, hence the half below. It catches slivers that still have three
    // hull points.
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(area) * 0.5f < 1e-6f) { fail("is degenerate (no area)"); return false; }
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i] = engine::toB2(hull[i]);
    Shape s;
    s.polygon.Set(v, static_cast<int32>(hull.size()));
    // The skin rounds the outline outwards on top of Box2D's own radius; a negative one counts as
    // none.
    s.polygon.m_radius = b2_polygonRadius + std::max(0.0f, mapLength(skin));
    shapes_.push_back(s);
    return true;
}

// The corners are mapped like any polygon's, so a box of size (0, 1) welds down to two points and
// is refused as too small.
bool ShapeBuilder::addBox(Vec2 center, Vec2 size, float skin) {
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y}, center + Vec2{h.x, h.y},
                       center + Vec2{-h.x, h.y}};
    return addPolygon(corners, 4, skin);
}

bool ShapeBuilder::addCircle(Vec2 center, float radius) {
    float r = mapLength(radius);
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(r > 0.5f * b2_linearSlop)) { fail("has a radius too small to collide"); return false; }
    Shape s;
    s.circle = true;
    s.round.m_p = engine::toB2(map(center));
    s.round.m_radius = r;
    shapes_.push_back(s);
    return true;
}

}  // namespace engine
