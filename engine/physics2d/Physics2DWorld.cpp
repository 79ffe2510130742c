/*
 * Runs the Box2D world behind the engine's 2D physics and keeps scene objects and bodies in step
 * with each other. A fixed step pushes what code moved into Box2D, simulates, copies the results
 * back onto the objects and then reports touching pairs to components. Box2D's contact callbacks
 * only update the table of pairs, so handlers run after the step, when the world is no longer
 * locked. Version sums over an object's parent chain tell both copy passes what has moved. Queries
 * read the same world and turn fixtures back into colliders.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/CapsuleCollider.h"
#include "engine/physics2d/CircleCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Hinge2D.h"
#include "engine/physics2d/Physics2DInternal.h"
#include "engine/physics2d/PolygonCollider.h"

namespace engine {

void warnNonFinitePose(const SceneObject& o) {
    Log::warningOnce("physics2d-nonfinite:" + o.path(),
                     "physics: '" + o.path() + "' was moved to a position or angle that is not a finite number; "
                     "its body stays where it was");
}


namespace {

// Index of something that is in no list. It is larger than any list gets, so the size tests in the
// remove functions turn it away without a check of its own.
constexpr uint32_t kNone = UINT32_MAX;
constexpr float kDefaultGravityY = -9.81f;
// An unlimited ray is cast this far, then the hit is measured again on a short ray for precision.
constexpr float kFarRay = 1e4f;

// Layer 3 gives 8. A layer outside 0 to 31 gives no bits, so it matches no query mask and the
// shift stays defined.
uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// The engine is cached beside the world, so that get() can tell when the cached world belongs to
// another engine.
Physics2DWorld*& cachedWorld() {
    static Physics2DWorld* w = nullptr;
    return w;
}
Engine*& cachedEngine() {
    static Engine* e = nullptr;
    return e;
}

// Fills the gap with the last element, so order is not kept: taking 5 from {5, 7, 9} leaves {9,
// 7}. Only the first match goes; without one nothing changes.
template <class T>
void eraseSlot(std::vector<T>& v, T x) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == x) {
            v[i] = v.back();
            v.pop_back();
            return;
        }
}

// Removes the holes of a registry, keeping order, and renumbers what is left.
template <class T>
void compactList(std::vector<T*>& v, size_t& holes, uint32_t T::*index) {
    if (!holes) return;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r)
        if (v[r]) {
            // w never passes r, so an entry only lands on a slot that was already read. {A, null,
            // C} becomes {A, C}, and C's index goes from 2 to 1.
            v[w] = v[r];
            v[w]->*index = static_cast<uint32_t>(w);
            ++w;
        }
    v.resize(w);
    holes = 0;
}

}  // namespace

// ---- Box2D callbacks -------------------------------------------------------------------------------------------

class Physics2DWorld::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Listener(Physics2DWorld& w) : w_(w) {}

    // Runs inside Box2D's step while the world is locked, so it only records the touch; deliver()
    // does the reporting later.
    void BeginContact(b2Contact* c) override {
        Collider2D* a = colliderOf(c->GetFixtureA());
        Collider2D* b = colliderOf(c->GetFixtureB());
        if (a && b && a != b) w_.beginContact(a, b);
    }
    // Box2D also calls this when a touching fixture or body is destroyed between steps, so a pair
    // can end in the middle of a delivery.
    void EndContact(b2Contact* c) override {
        Collider2D* a = colliderOf(c->GetFixtureA());
        Collider2D* b = colliderOf(c->GetFixtureB());
        if (a && b && a != b) w_.endContact(a, b);
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override { return w_.shouldCollide(fa, fb); }
    // Box2D calls the two SayGoodbye functions for joints and fixtures that go down with a
    // destroyed body, not for those destroyed on their own.
    void SayGoodbye(b2Joint* j) override { w_.jointGone(j); }
    void SayGoodbye(b2Fixture* f) override { w_.fixtureGone(f); }

private:
    Physics2DWorld& w_;
};

// Box2D asks this before it makes a contact, and again for contacts flagged by Refilter(). The
// cheap tests come first; the set of ignored pairs is searched only when both colliders are in
// some ignored pair.
bool Physics2DWorld::shouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    // A fixture with no collider behind it has no layer and no ignored pairs, so nothing rules it
    // out.
    if (!a || !b) return true;
    if (a == b) return false;
    int la = a->layer(), lb = b->layer();
    if (la >= 0 && la < 32 && !(masks_[la] & layerBit(lb))) return false;
    if (a->ignoreCount_ > 0 && b->ignoreCount_ > 0 && isIgnoringCollision(a, b)) return false;
    return true;
}

// Box2D frees the joint itself here. The hinge has to hear of it, since using or destroying the
// joint later would touch freed memory.
void Physics2DWorld::jointGone(b2Joint* j) {
    if (auto* h = reinterpret_cast<Hinge2D*>(j->GetUserData().pointer)) h->jointLost();
}

// The fixture is freed after this call, so leaving it in the collider's list would keep a dangling
// pointer there.
void Physics2DWorld::fixtureGone(b2Fixture* f) {
    if (Collider2D* c = colliderOf(f)) eraseSlot(c->fixtures_, f);
}

// ---- the module ------------------------------------------------------------------------------------------------

Physics2DWorld::Physics2DWorld(Engine& engine) : engine_(engine) {
    // The world keeps raw pointers to the listener, so the listener is made first and has to
    // outlive the world. shutdown() frees the world while the listener still exists.
    listener_ = std::make_unique<Listener>(*this);
    world_ = std::make_unique<b2World>(b2Vec2(0, kDefaultGravityY));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    // All bits set: every layer starts out colliding with all 32, itself included.
    std::fill(std::begin(masks_), std::end(masks_), ~0u);
}

Physics2DWorld::~Physics2DWorld() {
    shutdown();
    // The cache may hold another engine's world by now; that entry is left alone.
    if (cachedWorld() == this) {
        cachedWorld() = nullptr;
        cachedEngine() = nullptr;
    }
}

Physics2DWorld* Physics2DWorld::get() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // The module lookup is repeated only when the current engine changes or nothing was found, so
    // a module installed after a first, empty call is still picked up.
    if (cachedEngine() != e || !cachedWorld()) {
        cachedWorld() = e->module<Physics2DWorld>();
        cachedEngine() = e;
    }
    Physics2DWorld* w = cachedWorld();
    // After shutdown() the module still exists without its Box2D world, so callers get null.
    return w && !w->gone_ ? w : nullptr;
}

void Physics2DWorld::shutdown() {
    if (gone_) return;
    // Set before the components are told, so get() already returns null while they let go. It also
    // makes the destructor's call do nothing after an earlier shutdown.
    gone_ = true;
    // Components outlive the world: cut their links to it before it goes.
    for (Hinge2D* h : hinges_)
        if (h) h->forgetWorld();
    for (Collider2D* c : colliders_)
        if (c) c->forgetWorld();
    for (Body2D* b : bodies_)
        if (b) b->forgetWorld();
    hinges_.clear();
    colliders_.clear();
    bodies_.clear();
    tracked_.clear();
    pairs_.clear();
    freePairs_.clear();
    ignored_.clear();
    parentPoses_.clear();
    // Frees the bodies, fixtures and joints as well. The ground body is one of them, so its
    // pointer is cleared next.
    world_.reset();
    ground_ = nullptr;
}

// Adds up the transform versions from o upwards, leaving out stop and what is above it; a null
// stop means up to the root. Versions 3, 5 and 2 give 10, or 8 with the third object as stop. Sums
// are only compared for equality, so wrapping around does no harm.
uint32_t Physics2DWorld::chainVersion(const SceneObject& o, const SceneObject* stop) {
    uint32_t v = 0;
    for (const SceneObject* s = &o; s && s != stop; s = s->parent()) v += s->transform().version();
    return v;
}

// ---- settings --------------------------------------------------------------------------------------------------

namespace {

// Names and numbers go through the same range check. On failure it logs and returns false; out may
// then be unset or out of range and must not be used.
bool readLayer(const Json& j, int& out, const std::string& where) {
    if (j.is_number_integer()) {
        out = j.get<int>();
    } else if (j.is_string()) {
        out = SceneLoader::layerByName(j.get<std::string>());
    } else {
        Log::error("scene settings " + where + ": expected a layer name or number, got " + brief(j));
        return false;
    }
    if (out < 0 || out > 31) {
        Log::error("scene settings " + where + ": no layer " + brief(j));
        return false;
    }
    return true;
}

}  // namespace

void Physics2DWorld::onSceneSettings(const Json& settings) {
    if (gone_) return;
    // Each scene starts from the defaults and changes what it names.
    world_->SetGravity({0, kDefaultGravityY});
    std::fill(std::begin(masks_), std::end(masks_), ~0u);
    velocityIterations_ = 8;
    positionIterations_ = 3;

    auto it = settings.is_object() ? settings.find("physics2d") : settings.end();
    if (!settings.is_object() || it == settings.end()) {
        // The defaults just set are the result, but the masks may differ from the last scene's, so
        // existing fixtures still have to be filtered again.
        refilterAll();
        return;
    }
    const Json& p = *it;
    if (!p.is_object()) {
        Log::error("scene settings physics2d: expected an object, got " + brief(p));
        refilterAll();
        return;
    }
    // A bad entry is logged and skipped: its setting keeps the default and the other entries still
    // apply.
    for (auto f = p.begin(); f != p.end(); ++f) {
        const std::string where = "physics2d." + f.key();
        const Json& v = f.value();
        if (f.key() == "gravity") {
            if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
                world_->SetGravity({v[0].get<float>(), v[1].get<float>()});
            else
                Log::error("scene settings " + where + ": expected [x, y], got " + brief(v));
        } else if (f.key() == "velocityIterations" || f.key() == "positionIterations") {
            if (v.is_number_integer() && v.get<int>() > 0 && v.get<int>() <= 100)
                (f.key() == "velocityIterations" ? velocityIterations_ : positionIterations_) = v.get<int>();
            else
                Log::error("scene settings " + where + ": expected a count from 1 to 100, got " + brief(v));
        } else if (f.key() == "ignoreLayers") {
            if (!v.is_array()) {
                Log::error("scene settings " + where + ": expected an array of layer pairs, got " + brief(v));
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string at = where + "[" + std::to_string(i) + "]";
                if (!v[i].is_array() || v[i].size() != 2) {
                    Log::error("scene settings " + at + ": expected a pair of layers, got " + brief(v[i]));
                    continue;
                }
                int a, b;
                // A pair may name one layer twice: [3, 3] stops objects on layer 3 from hitting
                // each other.
                if (readLayer(v[i][0], a, at) && readLayer(v[i][1], b, at)) setLayersCollide(a, b, false);
            }
        } else if (f.key() == "layerMasks") {
            if (!v.is_object()) {
                Log::error("scene settings " + where + ": expected an object of layer masks, got " + brief(v));
                continue;
            }
            for (auto m = v.begin(); m != v.end(); ++m) {
                const std::string at = where + "." + m.key();
                int layer;
                Json key = m.key();
                // JSON keys are strings, so a key made of digits is turned into a number first:
                // the key 3 means layer 3, while other keys are looked up as layer names.
                bool numeric = !m.key().empty() && std::all_of(m.key().begin(), m.key().end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; });
                if (numeric) key = std::stoi(m.key());
                if (!readLayer(key, layer, at)) continue;
                uint32_t mask = 0;
                bool ok = true;
                if (m.value().is_number_integer()) {
                    // Read as 64 bits so that signed and unsigned spellings both work: -1 and
                    // 4294967295 each set all 32 bits, and 5 allows layers 0 and 2.
                    mask = static_cast<uint32_t>(m.value().get<int64_t>());
                } else if (m.value().is_array()) {
                    for (auto& e : m.value()) {
                        int other;
                        if (readLayer(e, other, at)) mask |= layerBit(other);
                        else ok = false;
                    }
                } else {
                    Log::error("scene settings " + at + ": expected a mask or an array of layers, got " +
                               brief(m.value()));
                    ok = false;
                }
                // One unreadable layer drops the whole entry. A partial mask would switch off
                // collisions with the very layer that could not be read.
                if (!ok) continue;
                // Writes all 32 pairs, the forbidden ones too, so the mask replaces the layer's
                // row. Each write also sets the mirror bit, so a later entry can change this row
                // again: mask 5 for layer 3 pairs it with 0 and 2, until a later entry for layer 0
                // leaves out 3.
                for (int other = 0; other < 32; ++other) setLayersCollide(layer, other, (mask >> other) & 1u);
            }
        } else {
            Log::error("scene settings " + where + ": unknown setting");
        }
    }
    // Once for all changes together, since setLayersCollide() edits only the masks.
    refilterAll();
}

Vec2 Physics2DWorld::gravity() const { return world_ ? fromB2(world_->GetGravity()) : Vec2{}; }

void Physics2DWorld::setGravity(Vec2 g) {
    if (!world_) return;
    world_->SetGravity(toB2(g));
    // The solver passes over sleeping bodies, which would stay at rest under the new gravity until
    // something touched them.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool Physics2DWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (masks_[a] & layerBit(b)) != 0;
}

// Changes the masks only. Existing contacts keep their old answer until refilterAll() runs.
void Physics2DWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("physics layers " + std::to_string(a) + " and " + std::to_string(b) + ": layers are 0 to 31");
        return;
    }
    // Kept symmetric: Box2D asks about a pair in either order.
    if (collide) {
        masks_[a] |= layerBit(b);
        masks_[b] |= layerBit(a);
    } else {
        // For layers 2 and 5 this clears bit 5 in the mask of 2 and bit 2 in the mask of 5.
        masks_[a] &= ~layerBit(b);
        masks_[b] &= ~layerBit(a);
    }
}

uint32_t Physics2DWorld::layerMask(int layer) const { return layer >= 0 && layer < 32 ? masks_[layer] : 0; }

// Refilter() has Box2D ask ShouldCollide() again for existing contacts at the next step, and
// touches the fixture's proxies so that pairs refused before can form too.
void Physics2DWorld::refilterAll() {
    if (!world_) return;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// ---- ignored pairs ---------------------------------------------------------------------------------------------

void Physics2DWorld::ignoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto key = std::minmax<const Collider2D*>(a, b);
    if (ignore) {
        if (!ignored_.insert(key).second) return;
        // The counts let shouldCollide() skip the set for colliders in no ignored pair, so they
        // have to change together with the set.
        ++a->ignoreCount_;
        ++b->ignoreCount_;
        a->home_ = b->home_ = this;
    } else {
        if (!ignored_.erase(key)) return;
        --a->ignoreCount_;
        --b->ignoreCount_;
    }
    a->refilter();
    b->refilter();
}

bool Physics2DWorld::isIgnoringCollision(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    // minmax puts the two in address order, so (a, b) and (b, a) look up the same key.
    return ignored_.count(std::minmax<const Collider2D*>(a, b)) != 0;
}

// Drops the ignored pairs of a collider that is going away. The set is keyed by address, so pairs
// left behind would apply to a new collider at the same address, and the partners' counts would
// stay too high.
void Physics2DWorld::colliderGone(Collider2D* c) {
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->first == c || it->second == c) {
            Collider2D* other = const_cast<Collider2D*>(it->first == c ? it->second : it->first);
            --other->ignoreCount_;
            it = ignored_.erase(it);
        } else {
            ++it;
        }
    }
    c->ignoreCount_ = 0;
}

// ---- registries ------------------------------------------------------------------------------------------------

void Physics2DWorld::addBody(Body2D* b) {
    if (!bodies_.empty() && bodies_.back() && bodies_.back()->depth_ > b->depth_) bodyOrderDirty_ = true;
    b->index_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(b);
    // writePose() stores a pose only if the slot is within the vector, so room is made here: slot
    // 40 needs at least 41 entries.
    const uint32_t slot = b->object().handleSlot();
    if (slot >= parentPoses_.size()) parentPoses_.resize(slot + 1);
}

// Leaves a hole instead of shifting, so the other indexes stay right and a loop over the list can
// go on; compact() closes it. A second removal finds kNone and does nothing.
void Physics2DWorld::removeBody(Body2D* b) {
    if (b->index_ < bodies_.size() && bodies_[b->index_] == b) {
        bodies_[b->index_] = nullptr;
        ++bodyHoles_;
    }
    b->index_ = kNone;
}

void Physics2DWorld::addCollider(Collider2D* c) {
    c->index_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(c);
}

// This list has no holes: the last collider takes the freed place and its index. If c is itself
// the last, it is copied onto itself first, so its index must be set to kNone at the very end.
void Physics2DWorld::removeCollider(Collider2D* c) {
    if (c->index_ < colliders_.size() && colliders_[c->index_] == c) {
        colliders_[c->index_] = colliders_.back();
        colliders_[c->index_]->index_ = c->index_;
        colliders_.pop_back();
    }
    c->index_ = kNone;
}

// A second list with an index of its own, for colliders whose parent chain syncBeforeStep()
// watches directly.
void Physics2DWorld::track(Collider2D* c) {
    c->trackedIndex_ = static_cast<uint32_t>(tracked_.size());
    tracked_.push_back(c);
}

void Physics2DWorld::untrack(Collider2D* c) {
    if (c->trackedIndex_ < tracked_.size() && tracked_[c->trackedIndex_] == c) {
        tracked_[c->trackedIndex_] = nullptr;
        ++trackedHoles_;
    }
    c->trackedIndex_ = kNone;
}

void Physics2DWorld::addHinge(Hinge2D* h) {
    h->index_ = static_cast<uint32_t>(hinges_.size());
    hinges_.push_back(h);
}

void Physics2DWorld::removeHinge(Hinge2D* h) {
    if (h->index_ < hinges_.size() && hinges_[h->index_] == h) {
        hinges_[h->index_] = nullptr;
        ++hingeHoles_;
    }
    h->index_ = kNone;
}

// Runs at the start of a sync, before any loop is on the lists. Bodies are also sorted by depth,
// parents before children, which writeBack() relies on; the stable sort keeps bodies of equal
// depth in the order they had. They are renumbered last, once the order is final.
void Physics2DWorld::compact() {
    if (bodyHoles_ || bodyOrderDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < bodies_.size(); ++r)
            if (bodies_[r]) bodies_[w++] = bodies_[r];
        bodies_.resize(w);
        bodyHoles_ = 0;
        if (bodyOrderDirty_)
            std::stable_sort(bodies_.begin(), bodies_.end(),
                             [](const Body2D* a, const Body2D* b) { return a->depth_ < b->depth_; });
        bodyOrderDirty_ = false;
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = static_cast<uint32_t>(i);
    }
    compactList(tracked_, trackedHoles_, &Collider2D::trackedIndex_);
    compactList(hinges_, hingeHoles_, &Hinge2D::index_);
}

// ---- touching pairs --------------------------------------------------------------------------------------------

uint32_t Physics2DWorld::findPair(const Collider2D* a, const Collider2D* b) const {
    // A collider touches few others: its own short list beats any map.
    const Collider2D* shorter = a->pairs_.size() <= b->pairs_.size() ? a : b;
    // A pair is stored in the order Box2D first reported it, so both orders are compared.
    for (uint32_t s : shorter->pairs_) {
        const Pair& p = pairs_[s];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return s;
    }
    return kNone;
}

// Counts touching fixtures per pair of colliders. A collider of two shapes landing on a floor
// begins twice and gives one entry with count 2, so handlers hear a single enter.
void Physics2DWorld::beginContact(Collider2D* a, Collider2D* b) {
    uint32_t s = findPair(a, b);
    if (s != kNone) {
        ++pairs_[s].count;
        return;
    }
    // Slots of ended pairs are used up before the table grows. Live entries never move, because
    // colliders refer to them by index.
    if (!freePairs_.empty()) {
        s = freePairs_.back();
        freePairs_.pop_back();
    } else {
        s = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[s];
    // Wipes what the slot's former pair left behind, its destruction marks included.
    p = Pair{};
    p.a = a;
    p.b = b;
    p.count = 1;
    p.live = true;
    p.fresh = true;
    p.trigger = a->isTrigger_ || b->isTrigger_;  // a collider changing kind leaves and re-enters the world
    a->pairs_.push_back(s);
    b->pairs_.push_back(s);
}

void Physics2DWorld::endContact(Collider2D* a, Collider2D* b) {
    uint32_t s = findPair(a, b);
    if (s == kNone) return;
    Pair& p = pairs_[s];
    // Only the last touching shape ends the pair: with count 2 the first end leaves 1, and the
    // colliders still touch.
    if (--p.count > 0) return;
    eraseSlot(a->pairs_, s);
    eraseSlot(b->pairs_, s);
    p.live = false;
    freePairs_.push_back(s);  // reused by a later step's begin, never during a delivery
}

// ---- the step --------------------------------------------------------------------------------------------------

void Physics2DWorld::fixedStep(double dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (gone_ || !(dt > 0)) return;
    // The order matters: objects moved by code must reach Box2D before it simulates, and results
    // must be on the objects before handlers look at them.
    syncBeforeStep();
    world_->Step(static_cast<float>(dt), velocityIterations_, positionIterations_);
    // Counted before deliver(), which uses the number to look at each collider's listeners once
    // per step.
    ++steps_;
    writeBack();
    deliver();
}

// Box2D alone: objects are neither read nor written and nothing is reported, though the contact
// callbacks still change the pair table.
void Physics2DWorld::stepWorldOnly(double dt) {
    if (gone_ || !(dt > 0)) return;
    world_->Step(static_cast<float>(dt), velocityIterations_, positionIterations_);
}

void Physics2DWorld::setSleepingAllowed(bool allowed) {
    if (!gone_) world_->SetAllowSleeping(allowed);
}

size_t Physics2DWorld::awakeBodyCount() const {
    size_t n = 0;
    for (const Body2D* b : bodies_)
        if (b && b->body_ && b->body_->IsAwake() && b->body_->GetType() != b2_staticBody) ++n;
    return n;
}

// Carries changes from objects to bodies. compact() goes first, so the body loop can use each
// entry without a null check.
void Physics2DWorld::syncBeforeStep() {
    compact();
    // These walks ask for the lines of the ones a few places ahead (see prefetch): for a body its own first, and
    // its object's once the body is in.
    for (size_t i = 0; i < hinges_.size(); ++i) {
        if (const Hinge2D* ahead = i + 8 < hinges_.size() ? hinges_[i + 8] : nullptr)
            prefetch(&ahead->joint_, &ahead->connectedBody);
        Hinge2D* h = hinges_[i];
        if (!h) continue;
        // A hinge without a joint tries again every step. One whose connectedBody no longer names
        // what its joint was linked to is linked anew.
        if (!h->joint_) h->tryLink();
        else if (h->connectedBody.identity() != h->linkedTo_) h->relink();
    }
    // Bodies under one parent come in runs (pieces in their container, the parts of one piece): the parent's
    // chain is walked once per run, and again only if something moved a transform in between.
    const SceneObject* lastParent = nullptr;
    uint64_t lastEpoch = 0;
    uint32_t lastChain = 0;
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) prefetch(&bodies_[i + 8]->body_, &bodies_[i + 8]->constraints_);
        if (i + 4 < n) bodies_[i + 4]->object().prefetchPose();
        Body2D* b = bodies_[i];
        b2Body* bb = b->body_;
        const SceneObject& o = b->object();
        const SceneObject* parent = o.parent();
        if (parent != lastParent || Transform::epoch() != lastEpoch) {
            lastParent = parent;
            lastEpoch = Transform::epoch();
            lastChain = parent ? chainVersion(*parent, nullptr) : 0;
        }
        // The same sum as chainVersion() up to the root, put together from the object's own
        // version and the parent part: 4 and 10 give 14.
        const uint32_t v = o.transform().version() + lastChain;
        if (v != b->syncedVersion_) {
            // Moved by code (or a non-dynamic body under something that moved): the object leads.
            b->pullPose();
            // A new parent can mean a new depth. The list is only marked here, since sorting would
            // upset this loop; the next compact() sorts it.
            int depth = 0;
            for (const SceneObject* p = b->object().parent(); p; p = p->parent()) ++depth;
            if (depth != b->depth_) {
                b->depth_ = depth;
                bodyOrderDirty_ = true;
            }
            for (size_t k = 0; k < b->colliders_.size(); ++k) {
                Collider2D* c = b->colliders_[k];
                ShapeFrame f = c->computeFrame();
                // Box2D cannot scale a fixture in place, so a new scale needs new shapes, while
                // differences below 1e-6 pass as rounding. Because the test is negated, a NaN
                // scale also rebuilds.
                if (!(std::fabs(f.scale.x - c->frame_.scale.x) < 1e-6f && std::fabs(f.scale.y - c->frame_.scale.y) < 1e-6f))
                    c->rebuild();
            }
        }
        if (bb->GetType() == b2_dynamicBody && (static_cast<int>(b->constraints_) & 3)) {
            // Box2D only fixes rotation: hold frozen axes by hand around the step.
            const b2Vec2& p = bb->GetPosition();
            // Kept for writeBack(), which puts a frozen axis back to this value after the step.
            b->anchorX_ = p.x;
            b->anchorY_ = p.y;
            b2Vec2 vel = bb->GetLinearVelocity();
            // Otherwise the step would begin with speed along the frozen axis and could pass it on
            // to whatever the body hits.
            if (hasFlag(b->constraints_, Constraints2D::FreezePositionX)) vel.x = 0;
            if (hasFlag(b->constraints_, Constraints2D::FreezePositionY)) vel.y = 0;
            bb->SetLinearVelocity(vel);
        }
    }
    for (size_t i = 0; i < tracked_.size(); ++i) {
        // The entry is null if the collider was untracked since compact().
        Collider2D* c = tracked_[i];
        if (c && c->chainVersion() != c->syncedVersion_) c->refreshPlacement();
    }
}

void Physics2DWorld::writeBack() {
    // The remembered parent pose holds only while nothing but this pass writes transforms, so it
    // is not carried over from the step before.
    lastParent_ = {};
    bool wroteAny = false;  // bodies go parents first: a resting body can only have been carried by one before it
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        // Bodies a few places ahead, as before the step.
        if (i + 8 < n && bodies_[i + 8]) prefetch(&bodies_[i + 8]->body_, &bodies_[i + 8]->parentPose_.depth);
        if (i + 4 < n && bodies_[i + 4]) bodies_[i + 4]->object().prefetchPose();
        Body2D* b = bodies_[i];
        if (!b) continue;
        b2Body* bb = b->body_;
        const b2BodyType type = bb->GetType();
        if (type == b2_staticBody) continue;
        if (type == b2_kinematicBody) {
            const b2Vec2& v = bb->GetLinearVelocity();
            if (v.x == 0 && v.y == 0 && bb->GetAngularVelocity() == 0) continue;  // it follows its object
        }
        if (!bb->IsAwake() || !bb->IsEnabled()) {
            // At rest; but a parent written back this step may have carried its object off: put it back.
            if (!wroteAny || chainVersion(b->object(), nullptr) == b->syncedVersion_) continue;
        } else if (type == b2_dynamicBody && (static_cast<int>(b->constraints_) & 3)) {
            // Undoes what the step did along frozen axes: with X held at 2, a body pushed to (2.3,
            // 5) goes back to (2, 5) and keeps its Y speed. SetTransform() also updates the broad
            // phase, so it is called only if something differs.
            b2Vec2 p = bb->GetPosition();
            b2Vec2 v = bb->GetLinearVelocity();
            if (hasFlag(b->constraints_, Constraints2D::FreezePositionX)) { p.x = b->anchorX_; v.x = 0; }
            if (hasFlag(b->constraints_, Constraints2D::FreezePositionY)) { p.y = b->anchorY_; v.y = 0; }
            if (p.x != bb->GetPosition().x || p.y != bb->GetPosition().y) bb->SetTransform(p, bb->GetAngle());
            bb->SetLinearVelocity(v);
        }
        const b2Vec2& p = bb->GetPosition();
        const float a = bb->GetAngle();
        // Awake but unmoved, with nothing changed above it either. Writing anyway would look like
        // a move to whatever watches this object's version.
        if (p.x == b->lastX_ && p.y == b->lastY_ && a == b->lastAngle_ &&
            chainVersion(b->object(), nullptr) == b->syncedVersion_)
            continue;
        // Box2D has no z, so the stored one completes the position.
        const uint32_t parentChain = writePose(*b, {p.x, p.y, b->lastZ_}, a);
        wroteAny = true;
        b->lastX_ = p.x;
        b->lastY_ = p.y;
        b->lastAngle_ = a;
        // Writing the object leaves its parents alone: its chain is its own counter plus theirs.
        b->syncedVersion_ = b->transform().version() + parentChain;
    }
}

namespace {

// An object's world pose, worked out as Transform does but in one walk up the chain; `depth` counts the chain.
bool worldPose(const SceneObject& o, ChainPose& out) {
    // Room for 32 objects. A longer chain returns false, and writePose() then leaves the work to
    // Transform.
    const SceneObject* chain[32];
    int n = 0;
    for (const SceneObject* s = &o; s; s = s->parent()) {
        if (n == 32) return false;
        chain[n++] = s;
    }
    // The root's local pose is its world pose. Going down, each offset is scaled and turned by the
    // pose above and added to its position: under a parent at (2, 0), turned 90 degrees with scale
    // 2, local (2, 0) becomes (4, 0), then (0, 4), so (2, 4).
    const Transform& top = chain[n - 1]->transform();
    Vec3 pos = top.localPosition();
    Quat rot = top.localRotation();
    Vec3 scale = top.localScale();
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        pos = pos + rot.rotate(Vec3::scale(t.localPosition(), scale));
        // Normalized at each link so that rounding does not build up along the chain.
        rot = (rot * t.localRotation()).normalized();
        scale = Vec3::scale(scale, t.localScale());
    }
    out = {pos, rot, scale, n};
    return true;
}

}  // namespace

// Bodies under the same parent that follow each other share one result. Slot and generation
// together name the object even when a slot is used again, and the chain sum shows that nothing
// above has moved.
bool Physics2DWorld::parentPoseOf(const SceneObject& parent, uint32_t chain, Body2D& b) {
    const uint32_t slot = parent.handleSlot();
    LastParent& last = lastParent_;
    if (last.slot == slot && last.generation == parent.handleGeneration() && last.chain == chain) {
        // Nothing but this write-back's own writes ran since, and each of those moves a chain version.
        b.parentPose_ = last.pose;
        return true;
    }
    if (!parentPoseFromChain(parent, chain, b)) return false;
    last = {slot, parent.handleGeneration(), chain, b.parentPose_};
    return true;
}

bool Physics2DWorld::parentPoseFromChain(const SceneObject& parent, uint32_t chain, Body2D& b) {
    const uint32_t slot = parent.handleSlot();
    const ParentPose* kept = slot < parentPoses_.size() ? &parentPoses_[slot] : nullptr;
    const SceneObject* grand = parent.parent();
    const Transform& t = parent.transform();
    // The entry counts only if all of it still fits: it was stored for this parent and not a
    // former owner of the slot, the grandparent is the same, and the kept sum plus the parent's
    // own version equals the one asked for, such as 7 + 4 for 11. The depth test keeps to the
    // limit of worldPose().
    if (kept && grand && kept->generation == parent.handleGeneration() && kept->pose.depth < 32 &&
        kept->parentSlot == grand->handleSlot() && kept->parentGeneration == grand->handleGeneration() &&
        kept->chain + t.version() == chain) {
        // The walk's last step, from where the parent's own body left it.
        const ChainPose& k = kept->pose;
        b.parentPose_ = {k.position + k.rotation.rotate(Vec3::scale(t.localPosition(), k.scale)),
                         (k.rotation * t.localRotation()).normalized(), Vec3::scale(k.scale, t.localScale()),
                         k.depth + 1};
        return true;
    }
    return worldPose(parent, b.parentPose_);
}

// Gives the object the local pose that puts it at this world pose. Returns the parent's chain sum,
// 0 for a root, from which writeBack() forms the synced version without another walk.
uint32_t Physics2DWorld::writePose(Body2D& b, Vec3 world, float angle) {
    Transform& t = b.transform();
    // A turn about z, built from the half angle: 90 degrees gives z and w of about 0.707 each.
    const Quat rot{0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
    const SceneObject* parent = b.object().parent();
    if (!parent) {
        t.setLocalPosition(world);
        t.setLocalRotation(rot);
        return 0;
    }
    // The parent's pose is kept between steps while it does not change (a container holding pieces).
    const uint32_t pv = chainVersion(*parent, nullptr);
    // With an unchanged sum parentPose_ still holds, and both the walk and the storing below are
    // skipped.
    if (pv != b.parentVersion_) {
        if (!parentPoseOf(*parent, pv, b)) {
            // The chain is too long for worldPose(). parentVersion_ keeps its old value, so the
            // next write tries again.
            t.setPositionAndRotation(world, rot);
            return pv;
        }
        b.parentVersion_ = pv;
        const uint32_t slot = b.object().handleSlot();
        // Kept for bodies further down only, so an object with no children keeps nothing. Whether it has any is
        // read again only after some children list changed: the list is a line of its own, cold every step.
        if (b.childrenSeen_ != SceneObject::childrenEpoch()) {
            b.childrenSeen_ = SceneObject::childrenEpoch();
            b.hasChildren_ = !b.object().children().empty();
        }
        // Stores the pose of this body's parent, not its own. parentPoseFromChain() adds the last
        // link itself, from the transform as it is by then.
        if (b.hasChildren_ && slot < parentPoses_.size())
            parentPoses_[slot] = {b.object().handleGeneration(), parent->handleSlot(), parent->handleGeneration(),
                                  pv, b.parentPose_};
    }
    // Runs the step of worldPose() backwards. World (2, 4) under a parent at (2, 0), turned 90
    // degrees with scale 2, gives the offset (0, 4), turned back (4, 0), and divided by the scale
    // the local position (2, 0).
    const Quat inv = b.parentPose_.rotation.conjugate();
    const Vec3 d = inv.rotate(world - b.parentPose_.position);
    const Vec3& s = b.parentPose_.scale;
    // An axis scaled to 0 cannot be undone; 0 keeps infinity and NaN out of the local position.
    auto safe = [](float v, float k) { return k != 0 ? v / k : 0.0f; };
    t.setLocalPosition({safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)});
    t.setLocalRotation(inv * rot);
    return pv;
}

// Reports each touching pair to both sides, as an enter the first time and a stay after that. A
// pair that began and ended within one step is no longer live and is never reported.
void Physics2DWorld::deliver() {
    if (touchingPairCount() == 0) return;
    delivering_ = true;
    snapshotTaken_ = false;
    const uint32_t n = static_cast<uint32_t>(pairs_.size());
    for (uint32_t i = 0; i < n; ++i) {
        // No pair is added during a delivery (pairs begin only inside Box2D's step), so this stays in place.
        if (i + 6 < n && pairs_[i + 6].live) {  // the colliders a few pairs ahead (see prefetch)
            prefetch(&pairs_[i + 6].a->listenerStep_, &pairs_[i + 6].a->targetHooks_);
            prefetch(&pairs_[i + 6].b->listenerStep_, &pairs_[i + 6].b->targetHooks_);
        }
        Pair& p = pairs_[i];
        if (!p.live) continue;
        const bool enter = p.fresh;
        // Cleared even when nobody listens, so a component that starts listening later hears stay
        // and not enter.
        p.fresh = false;
        const Component::ReportHook hook = p.trigger ? (enter ? Component::kTriggerEnter : Component::kTriggerStay)
                                                     : (enter ? Component::kContactEnter : Component::kContactStay);
        // Both sides are asked before either is told. A pair nobody listens to is done here,
        // without a snapshot or a Contact2D.
        const bool toA = p.a->hasListeners(steps_) && p.a->mayHear(hook);
        const bool toB = p.b->hasListeners(steps_) && p.b->mayHear(hook);
        if (!toA && !toB) continue;
        if (!snapshotTaken_) snapshotMarks(i);
        // If nothing was marked, aMarked and bMarked were not filled in for this delivery and may
        // be old, so they are not used.
        const bool marks = !noneMarked_;
        if (toA) deliverSide(p, {p.a, p.b, marks && p.aMarked, marks && p.bMarked}, hook);
        // Handlers of the first side may have ended the pair or switched a collider off;
        // deliverSide() checks for that before it calls anything.
        if (toB) deliverSide(p, {p.b, p.a, marks && p.bMarked, marks && p.aMarked}, hook);
    }
    delivering_ = false;
}

void Physics2DWorld::snapshotMarks(uint32_t from) {
    // Which objects were marked for destruction before any handler of this delivery ran: those stay physical,
    // the ones marked by a handler are out for the rest of it. Until a handler runs nothing can change, so this
    // is taken just before the first one. Mostly nothing is marked at all, and then nothing need be looked at.
    snapshotTaken_ = true;
    noneMarked_ = !engine_.world().anyMarked();
    if (noneMarked_) return;
    // Pairs before this one were passed over without running a handler and are not visited again,
    // so their marks are not needed.
    for (uint32_t i = from; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.live) continue;
        p.aMarked = p.a->object().isMarkedForDestroy();
        p.bMarked = p.b->object().isMarkedForDestroy();
    }
}

bool Collider2D::checkListeners(uint64_t step) {
    // Looked at once per step; the targets are worked out again only when the object's components changed.
    listenerStep_ = step;
    listeners_ = !reportTargets().empty();
    return listeners_;
}

// Collects the components that may handle reports, in the object's order. The version and length
// of the component list are noted as well, so that deliverSide() can find components added while
// handlers run.
const std::vector<Component*>& Collider2D::findReportTargets() {
    const SceneObject& obj = object();
    targetsVersion_ = obj.componentsVersion();
    const auto& comps = obj.components();
    targetsFrom_ = comps.size();
    targets_.clear();
    targetHooks_ = 0;
    for (auto& c : comps) {
        // The engine's own physics classes ignore reports; anything else (a class derived from them included,
        // which has a class description of its own) may listen until its hooks' defaults have run.
        const ClassInfo* info = &c->classInfo();
        if (info != &Body2D::staticClass() && info != &BoxCollider::staticClass() &&
            info != &CircleCollider::staticClass() && info != &PolygonCollider::staticClass() &&
            info != &CapsuleCollider::staticClass() && info != &Hinge2D::staticClass() && c->mayHandleReports()) {
            targets_.push_back(c.get());
            // The union over all targets: one bit test then turns away a report that none of them
            // would take.
            targetHooks_ |= c->handledHooks();
        }
    }
    return targets_;
}

// Reports the pair to the components of one side's object, until they are done or a handler's
// change puts the pair or one of the objects out of the delivery.
void Physics2DWorld::deliverSide(const Pair& p, const Side& side, Component::ReportHook hook) {
    Collider2D* self = side.self;
    Collider2D* other = side.other;
    SceneObject& obj = self->object();
    SceneObject& otherObj = other->object();
    // A collider disabled or destroyed by an earlier handler of this delivery gets and causes no more reports.
    auto stillOn = [&] {
        // p refers to the table entry itself, so a contact ended by a handler shows here at once.
        return p.live && self->world_ && other->world_ && (side.selfMarked || !obj.isMarkedForDestroy()) &&
               (side.otherMarked || !otherObj.isMarkedForDestroy()) && obj.activeInHierarchy();
    };
    if (!stillOn()) return;
    // Only the components that may handle reports; the rest would do nothing. A handler cannot remove components
    // before the end of the frame, but it may add some: those come after the targets, as in the object's list.
    const std::vector<Component*>& targets = self->reportTargets();
    if (!(self->targetHooks_ & hook)) return;  // nothing runs, so nothing can be added either
    // When the other collider has no body, its own object is given in place of the body's object.
    const Contact2D c{other, other->body_, &otherObj, other->body_ ? other->bodyObject_ : &otherObj, self,
                      self->body_, p.trigger};
    bool ran = false;      // a handler ran since stillOn() last said yes
    bool learned = false;  // a hook's default ran: the object's listeners are worked out again next step
    // Calls a component, in the object's order; false when the delivery stops before it.
    auto call = [&](Component* comp) {
        // Checked again only once a handler has run, since nothing else in this loop can change
        // the answer.
        if (ran && !stillOn()) return false;
        // Passing over a component whose default hook ran changes nothing: that default does nothing else.
        if (!comp->isCreated() || !comp->mayHandle(hook)) return true;
        ran = true;
        switch (hook) {
            case Component::kContactEnter: comp->onContactEnter(c); break;
            case Component::kContactStay: comp->onContactStay(c); break;
            case Component::kTriggerEnter: comp->onTriggerEnter(c); break;
            case Component::kTriggerStay: comp->onTriggerStay(c); break;
        }
        if (!comp->mayHandle(hook)) learned = true;
        return true;
    };
    // The list length the targets were collected from, read before any handler runs.
    const size_t from = self->targetsFrom_;
    bool completed = true;
    for (Component* comp : targets)
        if (!(completed = call(comp))) break;
    if (completed && obj.componentsVersion() != self->targetsVersion_) {
        // Components added by handlers come after the old end: with 4 before and 6 now, indexes 4
        // and 5 are called. The size is read on each round, so components added during this loop
        // are reached too.
        const auto& comps = obj.components();
        for (size_t k = from; k < comps.size(); ++k)
            if (!call(comps[k].get())) break;
    }
    if (learned) self->targetsVersion_ = 0;
}

// ---- queries ---------------------------------------------------------------------------------------------------

namespace {

// Finds one fixture at a point. Returning false ends the query at the first match, so where
// several overlap, the order of Box2D's tree decides. The point, mask and solidOnly must be set
// before use.
struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    // Tests the point as a circle of radius 0. b2TestOverlap() counts shape radii, so a polygon's
    // rounded skin is included, which TestPoint() leaves out.
    bool overlaps(b2Fixture* f) const {
        b2CircleShape dot;
        dot.m_p = point;
        dot.m_radius = 0;
        b2Transform identity;
        identity.SetIdentity();
        return b2TestOverlap(&dot, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
    }
    uint32_t mask;
    bool solidOnly;
    b2Fixture* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = colliderOf(f);
        if (!c || (solidOnly && f->IsSensor()) || !(mask & layerBit(c->layer()))) return true;
        // Rays go by the polygon itself; point overlaps count rounded skins too.
        if (solidOnly ? !f->TestPoint(point) : !overlaps(f)) return true;
        found = f;
        return false;
    }
};

// Box2D reports hits in no fixed order. Returning -1 passes over a fixture, and returning the
// fraction cuts the ray there, so the last hit stored is the nearest.
struct RayQuery final : b2RayCastCallback {
    uint32_t mask;
    b2Fixture* best = nullptr;
    float fraction = 1;
    b2Vec2 normal{0, 0};
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& n, float fr) override {
        Collider2D* c = colliderOf(f);
        if (!c || f->IsSensor() || !(mask & layerBit(c->layer()))) return -1;
        best = f;
        fraction = fr;
        normal = n;
        return fr;  // clip: only nearer hits from now on
    }
};

RaycastHit2D hitOf(b2Fixture* f) {
    RaycastHit2D h;
    h.collider = colliderOf(f);
    h.body = h.collider->attachedBody();
    h.object = &h.collider->object();
    return h;
}

}  // namespace

RaycastHit2D Physics2DWorld::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    if (gone_) return {};
    const float len = direction.length();
    // The negated comparisons refuse NaN too. The minimum length keeps the division below from
    // running on a direction of nearly zero.
    if (!(len > 1e-12f) || !(distance >= 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
    const Vec2 d = direction / len;
    const uint32_t mask = static_cast<uint32_t>(layerMask);

    // A ray that starts inside a collider hits that collider at once.
    PointQuery inside;
    inside.point = toB2(origin);
    inside.mask = mask;
    inside.solidOnly = true;
    b2AABB box;
    box.lowerBound = {origin.x - 1e-4f, origin.y - 1e-4f};
    box.upperBound = {origin.x + 1e-4f, origin.y + 1e-4f};
    // Box2D's ray test finds no hit on a polygon or circle that the ray starts in, so this case
    // needs its own query. The tiny box only picks candidates; the exact test is in
    // ReportFixture().
    world_->QueryAABB(&inside, box);
    if (inside.found) {
        RaycastHit2D h = hitOf(inside.found);
        h.point = origin;
        h.normal = -d;
        return h;
    }

    const bool unlimited = !std::isfinite(distance);
    const float reach = unlimited ? kFarRay : distance;
    // A ray of length 0 can only hit what it starts in, which is settled above, and Box2D asserts
    // on a ray without length.
    if (reach <= 0) return {};
    RayQuery ray;
    ray.mask = mask;
    world_->RayCast(&ray, toB2(origin), toB2(origin + d * reach));
    if (!ray.best) return {};
    float dist = ray.fraction * reach;
    b2Vec2 normal = ray.normal;
    // Measure again along a short ray: a long one loses precision in the fraction.
    b2RayCastInput in;
    in.p1 = toB2(origin);
    // Ends one unit past the first hit, so rounding cannot leave the surface beyond the end. On
    // the 10000 unit ray, float steps of up to about 6e-8 in the fraction mean errors near 0.0006
    // units; for a hit at 20 this ray is only 21 long.
    in.p2 = toB2(origin + d * (dist + 1.0f));
    in.maxFraction = 1;
    b2RayCastOutput out;
    // Polygons and circles have a single child, index 0. If the short ray misses through rounding,
    // the first measurement stands.
    if (ray.best->RayCast(&out, in, 0)) {
        dist = out.fraction * (dist + 1.0f);
        normal = out.normal;
    }
    // The short ray may reach past the requested distance, so its result is held to that limit.
    if (!unlimited) dist = std::min(dist, distance);
    RaycastHit2D h = hitOf(ray.best);
    h.distance = dist;
    h.point = origin + d * dist;
    h.normal = fromB2(normal);
    // A hit at 2.5 on a ray of 10 gives 0.25.
    h.fraction = unlimited ? 0 : (distance > 0 ? dist / distance : 0);
    return h;
}

void Physics2DWorld::overlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
    // Emptied before the checks, so refused arguments give an empty result and not the last
    // query's colliders.
    out.clear();
    if (gone_ || !(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform identity;
        uint32_t mask = 0;
        uint32_t stamp = 0;
        std::vector<Collider2D*>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            // A collider can have several fixtures. Once listed it carries this query's stamp, so
            // its other fixtures are passed over without searching the result.
            if (!c || c->queryStamp_ == stamp || !(mask & layerBit(c->layer()))) return true;
            // The real shapes, skins included, not just their boxes.
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) {
                c->queryStamp_ = stamp;
                out->push_back(c);
            }
            return true;
        }
    } q;
    q.circle.m_p = toB2(center);
    q.circle.m_radius = radius;
    // The centre is already in world units, so the circle needs no transform.
    q.identity.SetIdentity();
    q.mask = static_cast<uint32_t>(layerMask);
    q.stamp = ++queryStamp_;
    // When the counter wraps round, 0 is passed over and never serves as a stamp.
    if (q.stamp == 0) q.stamp = ++queryStamp_;
    q.out = &out;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_->QueryAABB(&q, box);
}

Collider2D* Physics2DWorld::overlapPoint(Vec2 point, int layerMask) {
    if (gone_) return nullptr;
    PointQuery q;
    q.point = toB2(point);
    q.mask = static_cast<uint32_t>(layerMask);
    // Triggers and rounded skins count here, unlike in the inside test of raycast().
    q.solidOnly = false;
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_->QueryAABB(&q, box);
    return q.found ? colliderOf(q.found) : nullptr;
}

// ---- what a report can compute on request ----------------------------------------------------------------------

ContactPoints2D Contact2D::contactPoints() const {
    ContactPoints2D out;
    // Triggers are sensors, for which Box2D works out no contact points.
    if (isTrigger || !ownCollider || !collider || !ownCollider->host_) return out;
    // Reads the contacts as they are at the time of the call, not as they were when the report was
    // made. If the two no longer touch, no points are filled in.
    for (b2ContactEdge* e = ownCollider->host_->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (!k->IsTouching()) continue;
        Collider2D* ca = colliderOf(k->GetFixtureA());
        Collider2D* cb = colliderOf(k->GetFixtureB());
        const bool ownIsA = ca == ownCollider && cb == collider;
        // The body may carry other colliders, and Box2D decides which fixture is A, so both orders
        // are tried.
        if (!ownIsA && !(cb == ownCollider && ca == collider)) continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        out.count = std::min(2, k->GetManifold()->pointCount);
        for (int i = 0; i < out.count; ++i) {
            out.points[i] = fromB2(wm.points[i]);
            out.separations[i] = wm.separations[i];
        }
        // Box2D's normal points from A to B; ours from the other collider into this one.
        out.normal = ownIsA ? -fromB2(wm.normal) : fromB2(wm.normal);
        // Stops at the first touching pair of shapes; when colliders touch with several shapes,
        // the others are not added.
        return out;
    }
    return out;
}

// Velocity of the other collider as seen from this one: 3 against 1 along x gives 2. These are the
// linear velocities of the bodies' centres of mass at the time of the call, so spin at the contact
// point is not included. A collider without a host counts as standing still.
Vec2 Contact2D::relativeVelocity() const {
    auto velocityOf = [](const Collider2D* c) -> Vec2 {
        if (!c || !c->host_) return {};
        return fromB2(c->host_->GetLinearVelocity());
    };
    return velocityOf(collider) - velocityOf(ownCollider);
}

}  // namespace engine
