/*
 * Plays an AnimationGraph on one object. Each call to advance takes at most one transition, moves
 * the state's clock, writes the clip's curves to their targets and then calls the methods of the
 * events it passed. values_, triggerOrder_, state_ and time_ belong to graph_, so setValue, Play
 * and advance compare it with `controller` and reset first when the asset was swapped. Parameter
 * setters only store values, and a later advance acts on them, while Play enters its state at
 * once. Event methods may disable or destroy this component, so the code checks itself after
 * calling them.
 */
#include "engine/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void AnimationController::describe(ClassBuilder<AnimationController>& c) {
    c.field("controller", &AnimationController::controller)
        .field("speed", &AnimationController::speed)
        .property("state", &AnimationController::currentState, &AnimationController::restoreState)
        .method("SetTrigger", &AnimationController::SetTrigger)
        .method("ResetTrigger", &AnimationController::ResetTrigger)
        .method("SetBool", &AnimationController::SetBool)
        .method("SetInteger", &AnimationController::SetInteger)
        .method("SetFloat", &AnimationController::SetFloat)
        .method("Play", &AnimationController::Play);
}

void AnimationController::onCreate() { reset(); }

// No state is entered here: state_ stays -1 until Play or the first advance with a positive dt.
// Triggers start cleared whatever default the graph gives them. triggerCounter_ is kept, since
// only the order of its numbers counts.
void AnimationController::reset() {
    graph_ = controller.ptr;
    settled_ = false;
    values_.clear();
    triggerOrder_.clear();
    state_ = -1;
    time_ = 0;
    if (!graph_) return;
    for (const AnimationParameter& p : graph_->parameters)
        values_.push_back(p.type == ParameterType::Trigger ? 0.0f : p.defaultValue);
    triggerOrder_.assign(graph_->parameters.size(), 0);
}

std::vector<AnimationController::ParameterInfo> AnimationController::parameters() const {
    std::vector<ParameterInfo> out;
    if (controller)
        for (const AnimationParameter& p : controller->parameters) out.push_back({p.name, p.type});
    return out;
}

bool AnimationController::hasParameter(std::string_view name, ParameterType type) const {
    if (!controller) return false;
    for (const AnimationParameter& p : controller->parameters)
        if (p.name == name && p.type == type) return true;
    return false;
}

// Gives the parameter's index, or -1. A missing name is logged once per `what` and name, so a
// script that polls it each frame does not flood the log.
int AnimationController::param(std::string_view name, const char* what) const {
    int i = controller ? controller->parameterIndex(name) : -1;
    if (i < 0) {
        std::string key = std::string(what) + ":" + std::string(name);
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            Log::warning("Animation controller on '" + object().path() + "': parameter '" + std::string(name) +
                         "' does not exist");
        }
    }
    return i;
}

void AnimationController::setValue(const std::string& name, ParameterType type, float v) {
    if (graph_ != controller.ptr) reset();
    int i = param(name, "set");
    if (i < 0 || static_cast<size_t>(i) >= values_.size()) return;
    if (graph_->parameters[static_cast<size_t>(i)].type != type) {
        Log::warning("Animation controller on '" + object().path() + "': parameter '" + name + "' is not a " +
                     describeEnum(static_cast<ParameterType*>(nullptr)).nameOf(static_cast<int>(type)));
        return;
    }
    values_[static_cast<size_t>(i)] = v;
    settled_ = false;
    // A set trigger takes the next number and a cleared one 0. Setting it again renumbers it: from
    // a counter of 0, setting A, B, A leaves A at 3 and B at 2, so B is then the earlier one.
    if (type == ParameterType::Trigger) triggerOrder_[static_cast<size_t>(i)] = v != 0 ? ++triggerCounter_ : 0;
}

void AnimationController::SetTrigger(const std::string& n) { setValue(n, ParameterType::Trigger, 1); }
void AnimationController::ResetTrigger(const std::string& n) { setValue(n, ParameterType::Trigger, 0); }
void AnimationController::SetBool(const std::string& n, bool v) { setValue(n, ParameterType::Bool, v ? 1.0f : 0.0f); }
void AnimationController::SetInteger(const std::string& n, int v) {
    setValue(n, ParameterType::Int, static_cast<float>(v));
}
void AnimationController::SetFloat(const std::string& n, float v) { setValue(n, ParameterType::Float, v); }

bool AnimationController::isTriggerSet(std::string_view name) const {
    int i = graph_ == controller.ptr ? param(name, "get") : -1;
    return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)] != 0;
}

// Reads the live value only while it belongs to the current controller; before the first reset or
// just after a swap it gives the asset's default. A missing parameter reads as 0, so GetBool is
// false.
static float readValue(const AnimationController& c, const std::shared_ptr<const AnimationGraph>& g,
                       const std::vector<float>& values, int i) {
    if (i < 0) return 0;
    if (g == c.controller.ptr && static_cast<size_t>(i) < values.size()) return values[static_cast<size_t>(i)];
    return c.controller ? c.controller->parameters[static_cast<size_t>(i)].defaultValue : 0;
}

bool AnimationController::GetBool(const std::string& n) const { return readValue(*this, graph_, values_, param(n, "get")) != 0; }
int AnimationController::GetInteger(const std::string& n) const {
    return static_cast<int>(readValue(*this, graph_, values_, param(n, "get")));
}
float AnimationController::GetFloat(const std::string& n) const { return readValue(*this, graph_, values_, param(n, "get")); }

void AnimationController::Play(const std::string& state) {
    if (graph_ != controller.ptr) reset();
    int s = graph_ ? graph_->stateIndex(state) : -1;
    if (s < 0) {
        Log::warning("Animation controller on '" + object().path() + "': no state '" + state + "'");
        return;
    }
    // Enters even when the state is already current, which restarts it from time 0; restoreState
    // tests for that first.
    enter(s);
}

void AnimationController::restoreState(const std::string& state) {
    // Copies and scene data carry the state by name; a controller that has not run yet has none.
    if (!state.empty() && state != currentState()) Play(state);
}

std::string AnimationController::currentState() const {
    if (!graph_ || state_ < 0 || static_cast<size_t>(state_) >= graph_->states.size()) return {};
    return graph_->states[static_cast<size_t>(state_)].name;
}

// time_ is not wrapped, so a looping 2 s clip at 5 s gives 2.5, and an exit time above 1 can wait
// for several plays. With no clip, or one of zero length, the result is 1 at once, so exit times
// up to 1 do not hold the state back.
float AnimationController::normalizedTime() const {
    if (!graph_ || state_ < 0) return 0;
    const auto& clip = graph_->states[static_cast<size_t>(state_)].clip;
    float len = clip ? clip->length : 0;
    return len > 0 ? time_ / len : 1;
}

void AnimationController::enter(int s) {
    state_ = s;
    time_ = 0;
    settled_ = false;
}

// All conditions must hold, and an empty list holds. Every parameter type is stored as a float in
// values_, so one set of comparisons serves them all.
bool AnimationController::conditionsHold(const AnimationTransition& t) const {
    for (const AnimationCondition& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimationCondition::Mode::If: ok = v != 0; break;
            case AnimationCondition::Mode::IfNot: ok = v == 0; break;
            case AnimationCondition::Mode::Greater: ok = v > c.value; break;
            case AnimationCondition::Mode::Less: ok = v < c.value; break;
            case AnimationCondition::Mode::Equals: ok = v == c.value; break;
            case AnimationCondition::Mode::NotEqual: ok = v != c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void AnimationController::advance(float dt) {
    if (graph_ != controller.ptr) reset();
    // A stopped clock returns before the transition search, so triggers set while time stands
    // still wait for the next moving frame. The default state is not entered then either.
    if (!graph_ || dt <= 0) return;
    if (state_ < 0) enter(graph_->defaultState);

    // One transition a frame: the one whose trigger was set first; otherwise the first listed (any-state first).
    // Without a time condition the answer only changes with the state or a parameter: once none can fire, the
    // look is skipped until one of those changes.
    const AnimationTransition* best = nullptr;
    uint64_t bestKey = std::numeric_limits<uint64_t>::max();
    bool timed = false;
    for (int pass = 0; pass < 2 && !settled_; ++pass)
        for (const AnimationTransition& t : graph_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            // Without this, an any-state transition whose conditions stay true would re-enter its
            // own target every frame and hold the clip at its start.
            if (t.from == -1 && t.to == state_ && !t.canTransitionToSelf) continue;
            // Noted before the time and condition tests: the exit time may pass later with no
            // parameter change, so the search must not be settled away.
            if (t.hasExitTime) timed = true;
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            // Transitions without a trigger share max - 1, so they lose to one whose trigger is
            // set. With set triggers numbered 5 and 3, the transition holding 3 wins even if
            // listed later; equal keys keep the first found, because the test below is strict.
            uint64_t key = std::numeric_limits<uint64_t>::max() - 1;
            for (const AnimationCondition& c : t.conditions)
                if (graph_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
                    key = std::min(key, triggerOrder_[static_cast<size_t>(c.parameter)]);
            if (!best || key < bestKey) {
                best = &t;
                bestKey = key;
            }
        }
    if (!best && !timed) settled_ = true;
    if (best) {
        // Only the triggers of the taken transition are used up; others stay set and can fire in
        // later frames. enter then clears settled_, so the new state's transitions are looked at
        // next frame.
        for (const AnimationCondition& c : best->conditions)
            if (graph_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger) {
                values_[static_cast<size_t>(c.parameter)] = 0;
                triggerOrder_[static_cast<size_t>(c.parameter)] = 0;
            }
        enter(best->to);
    }

    const AnimationState& st = graph_->states[static_cast<size_t>(state_)];
    float prev = time_;
    time_ += dt * speed * st.speed;
    if (!st.clip) return;  // a state without a clip (a piece at rest) holds nothing for events
    std::shared_ptr<const AnimationGraph> keep = graph_;  // events may swap the controller
    std::shared_ptr<const AnimationClip> clip = st.clip;
    float len = clip->length;
    Ref<AnimationController> self(this);
    if (clip->loop && len > 0) {
        // The pose is written first, so that event methods see the object at this frame's time.
        apply(*clip, std::fmod(time_, len));
        if (time_ > prev) {
            // Events across each loop crossed this frame.
            double start = std::floor(prev / len);
            // One pass per play touched. With length 1, prev 0.9 and time_ 1.2, k = 0 covers 0.9
            // to 1, k = 1 covers 0 to 0.2, and k = 2 stops because its base is past 1.2. The limit
            // bounds the work for very short clips: at length 0.01 a 1 s step spans about 100
            // plays, and events after the 64th are passed over.
            for (int k = 0; k < 64; ++k) {
                double base = (start + k) * len;
                if (base >= time_) break;
                float from = static_cast<float>(std::max<double>(prev - base, 0));
                float to = static_cast<float>(std::min<double>(time_ - base, len));
                fireEvents(*clip, from, to, false);
                if (!self || !isActiveAndEnabled() || graph_ != keep) return;
            }
        }
    } else {
        apply(*clip, std::min(time_, len));
        // The end is included when time reaches it, since no later play would pick up an event at
        // the clip's last moment. Once prev is past the end, no events fire while the final pose
        // is held. As in the loop above, time running backward fires none.
        if (time_ > prev && prev <= len) fireEvents(*clip, prev, std::min(time_, len), time_ >= len);
    }
}

void AnimationController::fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd) {
    Ref<AnimationController> self(this);
    for (const ClipEvent& e : clip.events) {
        // A half-open range: an event at `to` is left for the next call, which starts there, so
        // neighbouring ranges do not both fire it.
        bool due = e.time >= from && (e.time < to || (includeEnd && e.time <= to));
        if (!due) continue;
        fire(e, clip);
        if (!self || !isActiveAndEnabled()) return;
    }
}

void AnimationController::fire(const ClipEvent& e, const AnimationClip& clip) {
    // The receivers are taken before any is called (a receiver may add components); a few fit on the stack.
    constexpr size_t kInline = 16;
    Ref<Component> few[kInline];
    std::vector<Ref<Component>> many;
    const auto& comps = object().components();
    const size_t n = comps.size();
    Ref<Component>* receivers = few;
    if (n > kInline) {
        many.resize(n);
        receivers = many.data();
    }
    for (size_t i = 0; i < n; ++i) receivers[i] = comps[i].get();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = receivers[i].get();
        if (!c || !c->isCreated()) continue;
        const ClassInfo& info = c->classInfo();
        // Matched by name and argument count, and several components may answer one event. A
        // receiver whose call fails still counts, so it logs its error and not the "no receiver"
        // warning.
        if (!info.method(e.method, static_cast<int>(e.args.size()))) continue;
        any = true;
        Json result;
        std::string error;
        if (!info.invoke(c, e.method, e.args, result, error))
            Log::error("Animation event '" + e.method + "' of clip '" + clip.name + "' on '" + object().path() +
                       "': " + error);
    }
    if (!any) {
        std::string key = "event:" + e.method;
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            Log::warning("Animation event '" + e.method + "' of clip '" + clip.name + "' on '" + object().path() +
                         "' has no receiver");
        }
    }
}

namespace {

float& channel(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float& channel(Vec2& v, int i) { return i == 0 ? v.x : v.y; }
float& channel(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }

// `channel` counts only for vectors and colours. Integers are rounded, 2.6 to 3, and a bool is
// true above 0.5, so a curve rising from 0 to 1 flips it once past the middle.
void writeChannel(Component* comp, const FieldInfo& f, int channel, float v) {
    const TypeDesc* t = f.type;
    auto set = [&](void* p) {
        if (t == &typeOf<float>()) *static_cast<float*>(p) = v;
        else if (t == &typeOf<double>()) *static_cast<double*>(p) = v;
        else if (t == &typeOf<int>()) *static_cast<int*>(p) = static_cast<int>(std::lround(v));
        else if (t == &typeOf<bool>()) *static_cast<bool*>(p) = v > 0.5f;
        else if (t == &typeOf<Vec2>()) engine::channel(*static_cast<Vec2*>(p), channel) = v;
        else if (t == &typeOf<Vec3>()) engine::channel(*static_cast<Vec3*>(p), channel) = v;
        else if (t == &typeOf<Color>()) engine::channel(*static_cast<Color*>(p), channel) = v;
    };
    void* self = comp->classInfo().self(comp);
    if (f.address) {
        set(f.address(self));
        return;
    }
    // A property: read, change, write back through its setter.
    Json j = f.write(self);
    if (t == &typeOf<float>() || t == &typeOf<double>()) j = v;
    else if (t == &typeOf<int>()) j = static_cast<int>(std::lround(v));
    else if (t == &typeOf<bool>()) j = v > 0.5f;
    else if (j.is_array() && channel >= 0 && static_cast<size_t>(channel) < j.size()) j[static_cast<size_t>(channel)] = v;
    else return;
    ReadContext ctx("animation");
    f.read(self, j, ctx);
}

}  // namespace

// Curves are written in list order, so of two on the same property the later one stays. A path
// with no object is logged once and its curve skipped; the rest still apply.
void AnimationController::apply(const AnimationClip& clip, float t) {
    for (const ClipCurve& cc : clip.curves) {
        SceneObject* target = cc.path.empty() ? &object() : object().find(cc.path);
        if (!target) {
            std::string key = "path:" + cc.path;
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(key);
                Log::warning("Animation clip '" + clip.name + "' on '" + object().path() + "': no object '" +
                             cc.path + "'");
            }
            continue;
        }
        float v = cc.curve.evaluate(t);
        Transform& tr = target->transform();
        switch (cc.kind) {
            case ClipProperty::PositionX: case ClipProperty::PositionY: case ClipProperty::PositionZ: {
                Vec3 p = tr.localPosition();
                // The kind's distance from PositionX is the channel, PositionY being 1, so x, y
                // and z must stay adjacent and in order in ClipProperty; rotation, scale and
                // colour depend on the same. Reading the vector back for each curve keeps the
                // channels that other curves have set.
                channel(p, static_cast<int>(cc.kind) - static_cast<int>(ClipProperty::PositionX)) = v;
                tr.setLocalPosition(p);
                break;
            }
            case ClipProperty::RotationX: case ClipProperty::RotationY: case ClipProperty::RotationZ: {
                Vec3 e = tr.localEulerAngles();
                channel(e, static_cast<int>(cc.kind) - static_cast<int>(ClipProperty::RotationX)) = v;
                tr.setLocalEulerAngles(e);
                break;
            }
            case ClipProperty::ScaleX: case ClipProperty::ScaleY: case ClipProperty::ScaleZ: {
                Vec3 s = tr.localScale();
                channel(s, static_cast<int>(cc.kind) - static_cast<int>(ClipProperty::ScaleX)) = v;
                tr.setLocalScale(s);
                break;
            }
            case ClipProperty::Scale: tr.setLocalScale({v, v, v}); break;
            case ClipProperty::Active:
                // setActive is called only when the value flips, so a curve holding at 1 does not
                // call it each frame.
                if (target->activeSelf() != (v > 0.5f)) target->setActive(v > 0.5f);
                break;
            case ClipProperty::RendererEnabled:
                if (Renderer* r = target->getComponent<Renderer>(); r && r->enabled() != (v > 0.5f))
                    r->setEnabled(v > 0.5f);
                break;
            case ClipProperty::ColorR: case ClipProperty::ColorG: case ClipProperty::ColorB: case ClipProperty::ColorA: {
                int ch = static_cast<int>(cc.kind) - static_cast<int>(ClipProperty::ColorR);
                if (Renderer* r = target->getComponent<Renderer>()) {
                    Color c = r->color();
                    channel(c, ch) = v;
                    r->setColor(c);
                    break;
                }
                // Anything else with a reflected colour (UI images and labels).
                for (auto& comp : target->components())
                    if (const FieldInfo* f = comp->classInfo().field("color"); f && f->type == &typeOf<Color>()) {
                        writeChannel(comp.get(), *f, ch, v);
                        break;
                    }
                break;
            }
            case ClipProperty::Field:
                for (auto& comp : target->components())
                    if (comp->classInfo().isA(*cc.fieldClass)) {
                        if (const FieldInfo* f = comp->classInfo().field(cc.fieldName))
                            writeChannel(comp.get(), *f, cc.channel, v);
                        break;
                    }
                break;
        }
    }
}

}  // namespace engine
