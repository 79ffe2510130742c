#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Contact3D.h"
#include "engine/physics3d/Physics3DInternal.h"

namespace engine {

namespace {

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
// Points closer than this begin a contact (Bullet keeps points a little apart as well).
constexpr btScalar kTouchDistance = 0.01f;

bool sameScale(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

}  // namespace

// One simulated body per object that carries a body or colliders.
struct Physics3DWorld::Host {
    SceneObject* object = nullptr;
    Body3D* body = nullptr;              // null: its colliders are static
    std::vector<Collider3D*> colliders;  // enabled, in the order they joined
    std::vector<Collider3D*> parts;      // the collider of each child of the shape
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> shape;  // a compound of the parts, or an empty shape
    std::unique_ptr<btRigidBody> rb;
    uint64_t serial = 0;
    size_t index = 0;  // in hosts_
    uint32_t syncedVersion = 0;
    Vec3 builtScale{1, 1, 1};
    bool gone = false;

    bool dynamic() const { return body && body->bodyType() == BodyType3D::Dynamic; }
    Collider3D* partAt(int i) const {
        if (i >= 0 && static_cast<size_t>(i) < parts.size()) return parts[i];
        return colliders.empty() ? nullptr : colliders.front();
    }
};

// A pair of hosts that touch after a step, with where they touch.
struct Physics3DWorld::Touch {
    Host* a = nullptr;
    Host* b = nullptr;
    Collider3D* ca = nullptr;
    Collider3D* cb = nullptr;
    Vec3 point{};
    Vec3 normalOnB{};  // from b towards a
    bool touching = false;  // closer than the touch distance (otherwise only near, with points kept)
    bool aMarked = false, bMarked = false;  // marked for destruction when the delivery began
    std::pair<uint64_t, uint64_t> key() const { return std::minmax(a->serial, b->serial); }
};

Physics3DWorld::Physics3DWorld(Engine& engine) : engine_(engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(kDefaultGravity));
}

Physics3DWorld::~Physics3DWorld() { shutdown(); }

Physics3DWorld* Physics3DWorld::get() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    Physics3DWorld* w = e->module<Physics3DWorld>();
    return w && !w->gone_ ? w : nullptr;
}

void Physics3DWorld::shutdown() {
    if (gone_) return;
    gone_ = true;
    // Components outlive the world: cut their links to it before it goes.
    for (auto& h : hosts_) {
        if (!h) continue;
        if (h->body) {
            h->body->world_ = nullptr;
            h->body->rb_ = nullptr;
        }
        for (Collider3D* c : h->colliders) c->world_ = nullptr;
        if (h->rb) world_->removeRigidBody(h->rb.get());
    }
    hosts_.clear();
    byObject_.clear();
    retired_.clear();
    touching_.clear();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// ---- settings --------------------------------------------------------------------------------------------------

void Physics3DWorld::onSceneSettings(const Json& settings) {
    if (gone_) return;
    // Each scene starts from the defaults and changes what it names.
    setGravity(kDefaultGravity);
    auto it = settings.is_object() ? settings.find("physics3d") : settings.end();
    if (!settings.is_object() || it == settings.end()) return;
    if (!it->is_object()) {
        Log::error("scene settings physics3d: expected an object, got " + it->dump());
        return;
    }
    for (auto f = it->begin(); f != it->end(); ++f) {
        const Json& v = f.value();
        if (f.key() == "gravity") {
            if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
                setGravity({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
            else
                Log::error("scene settings physics3d.gravity: expected [x, y, z], got " + v.dump());
        } else {
            Log::error("scene settings physics3d." + f.key() + ": unknown setting");
        }
    }
}

Vec3 Physics3DWorld::gravity() const { return world_ ? fromBt(world_->getGravity()) : Vec3{}; }

void Physics3DWorld::setGravity(Vec3 g) {
    if (!world_) return;
    world_->setGravity(toBt(g));
    // Bodies take the world's gravity when they join; those already in take the new one now.
    for (auto& h : hosts_)
        if (h && h->rb && h->dynamic() && h->body->useGravity()) {
            h->rb->setGravity(toBt(g));
            h->rb->activate(true);
        }
}

// ---- membership ------------------------------------------------------------------------------------------------

Physics3DWorld::Host* Physics3DWorld::hostOf(SceneObject& o, bool create) {
    auto it = byObject_.find(&o);
    if (it != byObject_.end()) return it->second;
    if (!create) return nullptr;
    auto h = std::make_unique<Host>();
    h->object = &o;
    h->serial = nextSerial_++;
    h->index = hosts_.size();
    Host* raw = h.get();
    hosts_.push_back(std::move(h));
    byObject_[&o] = raw;
    return raw;
}

void Physics3DWorld::attach(Body3D* b) {
    Host* h = hostOf(b->object(), true);
    if (h->body && h->body != b) {
        Log::warning("Body3D on \"" + b->object().path() + "\": the object already has a 3D body; this one is ignored");
        return;
    }
    h->body = b;
    b->world_ = this;
    rebuild(*h);
}

void Physics3DWorld::detach(Body3D* b) {
    b->world_ = nullptr;
    Host* h = hostOf(b->object(), false);
    if (!h || h->body != b) return;
    if (b->rb_) {
        // Keep the motion so that enabling the body again goes on from here.
        b->velocity_ = fromBt(b->rb_->getLinearVelocity());
        b->angularVelocity_ = fromBt(b->rb_->getAngularVelocity()) * kRad2Deg;
    }
    b->rb_ = nullptr;
    h->body = nullptr;
    if (!h->colliders.empty()) rebuild(*h);  // what is left is static
    else retireIfEmpty(*h);
}

void Physics3DWorld::attach(Collider3D* c) {
    Host* h = hostOf(c->object(), true);
    c->world_ = this;
    if (std::find(h->colliders.begin(), h->colliders.end(), c) == h->colliders.end()) h->colliders.push_back(c);
    rebuild(*h);
}

void Physics3DWorld::detach(Collider3D* c) {
    c->world_ = nullptr;
    Host* h = hostOf(c->object(), false);
    if (!h) return;
    auto it = std::find(h->colliders.begin(), h->colliders.end(), c);
    if (it == h->colliders.end()) return;
    h->colliders.erase(it);
    if (h->body || !h->colliders.empty()) rebuild(*h);
    else retireIfEmpty(*h);
}

void Physics3DWorld::rebuild(Body3D* b) {
    if (Host* h = hostOf(b->object(), false); h && h->body == b) rebuild(*h);
}

void Physics3DWorld::rebuild(Collider3D* c) {
    if (Host* h = hostOf(c->object(), false)) rebuild(*h);
}

void Physics3DWorld::retireIfEmpty(Host& h) {
    if (h.body || !h.colliders.empty()) return;
    if (h.rb) world_->removeRigidBody(h.rb.get());
    h.gone = true;
    byObject_.erase(h.object);
    // Pairs that held it end here: touching it again later is a new contact.
    std::unique_ptr<Host> owned = std::move(hosts_[h.index]);
    if (delivering_) retired_.push_back(std::move(owned));
}

void Physics3DWorld::placeFromObject(Host& h) {
    const Transform& t = h.object->transform();
    btTransform pose(toBt(t.rotation()), toBt(t.position()));
    h.rb->setWorldTransform(pose);
    // A kinematic body keeps its previous pose for interpolation: the step works out its velocity from the move,
    // so what it pushes is pushed along.
    if (!(h.body && h.body->bodyType() == BodyType3D::Kinematic)) h.rb->setInterpolationWorldTransform(pose);
    h.syncedVersion = t.worldVersion();
}

void Physics3DWorld::rebuild(Host& h) {
    if (gone_) return;
    const bool wasIn = h.rb && h.rb->isInWorld();
    if (wasIn) world_->removeRigidBody(h.rb.get());

    // The shape: every enabled collider, sized for the object's world scale, at its centre.
    const Vec3 scale = h.object->transform().lossyScale();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Collider3D*> parts;
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider3D* c : h.colliders) {
        std::unique_ptr<btCollisionShape> s = c->makeShape(scale);
        if (!s) {
            Log::warningOnce("collider3d-degenerate:" + h.object->path(),
                             "3D collider on \"" + h.object->path() + "\" has no size; it is left out");
            continue;
        }
        btTransform local(btQuaternion::getIdentity(), toBt(Vec3::scale(c->center(), scale)));
        compound->addChildShape(local, s.get());
        parts.push_back(c);
        shapes.push_back(std::move(s));
    }
    std::unique_ptr<btCollisionShape> shape;
    if (parts.empty()) shape = std::make_unique<btEmptyShape>();  // a body with nothing to touch still falls
    else shape = std::move(compound);

    const bool dynamic = h.dynamic();
    const bool kinematic = h.body && h.body->bodyType() == BodyType3D::Kinematic;
    btScalar mass = 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        mass = std::max(h.body->mass(), 1e-4f);
        if (parts.empty()) inertia = btVector3(mass, mass, mass) * btScalar(0.4);
        else shape->calculateLocalInertia(mass, inertia);
    }

    const bool fresh = !h.rb;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        h.rb = std::make_unique<btRigidBody>(info);
        h.rb->setUserPointer(&h);
    } else {
        h.rb->setCollisionShape(shape.get());
        h.rb->setMassProps(mass, inertia);
    }
    // The old shapes go only now that the body holds the new one: the compound first, then its parts.
    h.shape = std::move(shape);
    h.shapes = std::move(shapes);
    h.parts = std::move(parts);
    h.builtScale = scale;

    btRigidBody& rb = *h.rb;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (!dynamic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    rb.setCollisionFlags(flags);

    if (const Collider3D* first = h.parts.empty() ? nullptr : h.parts.front()) {
        rb.setFriction(first->friction());
        rb.setRollingFriction(first->rollingFriction());
        rb.setSpinningFriction(first->rollingFriction());
        rb.setRestitution(first->bounciness());
    }
    if (h.body) {
        Body3D& b = *h.body;
        b.rb_ = h.rb.get();
        rb.setDamping(std::clamp(b.linearDrag(), 0.0f, 1.0f), std::clamp(b.angularDrag(), 0.0f, 1.0f));
        rb.setAngularFactor(btVector3(b.freezeRotationX() ? 0 : 1, b.freezeRotationY() ? 0 : 1,
                                      b.freezeRotationZ() ? 0 : 1));
        rb.setFlags(b.useGravity() ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }

    placeFromObject(h);
    if (dynamic) {
        if (fresh || !wasIn) {
            rb.setLinearVelocity(toBt(h.body->velocity_));
            rb.setAngularVelocity(toBt(h.body->angularVelocity_ * kDeg2Rad));
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    } else {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        if (h.body) {
            h.body->velocity_ = {};
            h.body->angularVelocity_ = {};
        }
        rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    world_->addRigidBody(&rb);
    if (h.body && !h.body->useGravity()) rb.setGravity(btVector3(0, 0, 0));
}

// ---- the step --------------------------------------------------------------------------------------------------

void Physics3DWorld::fixedStep(double dt) {
    if (gone_ || !(dt > 0)) return;
    syncBeforeStep();
    if (byObject_.empty()) {
        ++steps_;
        touching_.clear();
        return;
    }
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    ++steps_;
    writeBack();
    std::vector<Touch> now;
    collectTouches(now);
    // Contacts that began in this step. A pair already touching stays so while Bullet keeps points for it, even a
    // little apart: a resting body's jitter is not a new contact.
    std::vector<Touch> fresh;
    std::vector<std::pair<uint64_t, uint64_t>> still;
    for (const Touch& t : now) {
        const bool was = std::binary_search(touching_.begin(), touching_.end(), t.key());
        if (t.touching && !was) fresh.push_back(t);
        if (t.touching || was) still.push_back(t.key());
    }
    touching_ = std::move(still);
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    deliver(fresh);
}

void Physics3DWorld::syncBeforeStep() {
    // Drop the holes left by hosts that went.
    size_t w = 0;
    for (size_t r = 0; r < hosts_.size(); ++r)
        if (hosts_[r]) {
            hosts_[r]->index = w;
            hosts_[w++] = std::move(hosts_[r]);
        }
    hosts_.resize(w);
    for (auto& hp : hosts_) {
        Host& h = *hp;
        const uint32_t v = h.object->transform().worldVersion();
        if (v == h.syncedVersion) continue;
        // Moved or scaled by code (or carried by a parent): the object leads.
        if (!sameScale(h.object->transform().lossyScale(), h.builtScale)) {
            rebuild(h);
            continue;
        }
        placeFromObject(h);
        if (h.dynamic()) h.rb->activate(true);
    }
}

void Physics3DWorld::writeBack() {
    for (auto& hp : hosts_) {
        if (!hp) continue;
        Host& h = *hp;
        if (!h.dynamic() || !h.rb->isActive()) continue;
        const btTransform& pose = h.rb->getWorldTransform();
        h.object->transform().setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
        h.syncedVersion = h.object->transform().worldVersion();
    }
}

void Physics3DWorld::collectTouches(std::vector<Touch>& out) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        int best = -1;
        for (int k = 0; k < points; ++k)
            if (best < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()) best = k;
        if (best < 0) continue;
        auto* a = static_cast<Host*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Host*>(m->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        const btManifoldPoint& p = m->getContactPoint(best);
        Touch t;
        t.a = a;
        t.b = b;
        t.ca = a->partAt(p.m_index0);
        t.cb = b->partAt(p.m_index1);
        t.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
        t.normalOnB = fromBt(p.m_normalWorldOnB);
        t.touching = p.getDistance() <= kTouchDistance;
        // Compound pairs make a manifold per pair of parts: one entry per pair of objects, touching if any part is.
        bool seen = false;
        for (Touch& o : out)
            if (o.key() == t.key()) {
                seen = true;
                if (t.touching && !o.touching) o = t;
                break;
            }
        if (!seen) out.push_back(t);
    }
}

void Physics3DWorld::deliver(std::vector<Touch>& fresh) {
    if (fresh.empty()) return;
    // Objects marked before any handler ran stay physical for this delivery; those marked by a handler are out.
    for (Touch& t : fresh) {
        t.aMarked = t.a->object->isMarkedForDestroy();
        t.bMarked = t.b->object->isMarkedForDestroy();
    }
    delivering_ = true;
    for (Touch& t : fresh) {
        deliverSide(t, true);
        deliverSide(t, false);
    }
    delivering_ = false;
    retired_.clear();
}

void Physics3DWorld::deliverSide(Touch& t, bool sideA) {
    Host* self = sideA ? t.a : t.b;
    Host* other = sideA ? t.b : t.a;
    const bool selfMarked = sideA ? t.aMarked : t.bMarked;
    const bool otherMarked = sideA ? t.bMarked : t.aMarked;
    // A host disabled, destroyed or taken out by an earlier handler gets and causes no more reports.
    auto stillOn = [&] {
        return !self->gone && !other->gone && (selfMarked || !self->object->isMarkedForDestroy()) &&
               (otherMarked || !other->object->isMarkedForDestroy());
    };
    if (!stillOn()) return;
    SceneObject& obj = *self->object;
    Contact3D c;
    c.object = other->object;
    c.body = other->body;
    c.collider = sideA ? t.cb : t.ca;
    c.ownObject = self->object;
    c.ownBody = self->body;
    c.ownCollider = sideA ? t.ca : t.cb;
    c.point = t.point;
    c.normal = sideA ? t.normalOnB : -t.normalOnB;
    c.relativeVelocity = fromBt(other->rb->getLinearVelocity() - self->rb->getLinearVelocity());
    const auto& comps = obj.components();
    for (size_t k = 0; k < comps.size(); ++k) {
        if (k > 0 && !stillOn()) return;
        if (!obj.activeInHierarchy()) return;
        Component* comp = comps[k].get();
        if (!comp->isCreated()) continue;
        comp->onContactEnter3D(c);
    }
}

}  // namespace engine
