#pragma once
// Shared UI types: rectangles in canvas units, calls bound in scene data, pointer events and their receivers.
//
// Canvas units: the canvas's reference resolution (1080 x 1920 by default) scaled to the screen. The origin is the
// canvas's bottom-left corner and y grows upwards; screen pixels (the pointer's) have their origin top left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class Component;

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    float right() const { return x + w; }
    float top() const { return y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    UiRect intersect(const UiRect& o) const {
        float l = std::max(x, o.x), b = std::max(y, o.y);
        float r = std::min(right(), o.right()), t = std::min(top(), o.top());
        return {l, b, std::max(0.0f, r - l), std::max(0.0f, t - b)};
    }
};

// Scale then offset, per axis: how a subtree's layout space maps into canvas units.
struct UiMapping {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    UiRect apply(const UiRect& r) const {
        Vec2 a = apply(Vec2{r.x, r.y}), b = apply(Vec2{r.right(), r.top()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    Vec2 inverse(Vec2 p) const {
        return {sx != 0 ? (p.x - tx) / sx : 0.0f, sy != 0 ? (p.y - ty) / sy : 0.0f};
    }
    // This mapping after `inner` (inner applied first).
    UiMapping then(const UiMapping& inner) const {
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
};

// A method bound in scene data: {"target": "Path/To/Object", "method": "Name", "component": "Type"?,
// "argument": value?}. With no argument, a method of one argument gets the event's value (a slider's value, a
// toggle's state) when there is one; otherwise the method without arguments is called.
struct UiCall {
    Ref<SceneObject> target;
    std::string component;  // optional: the class to call on; the first component with the method otherwise
    std::string method;
    Json argument;  // null: none

    static void describe(RecordBuilder<UiCall>& b);
    // `owner` names the control in error messages. False (with a logged error) when the call could not be made.
    bool invoke(const Json* eventValue, const std::string& owner) const;
};

// Calls bound in data plus listeners added by code, kept apart so code can drop its own and leave the data's.
// A dispatch works on a copy of both lists: listeners changed during it take effect from the next dispatch.
template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;
    std::vector<UiCall> bound;

    // A listener tied to an owner's lifetime (null: lives as long as the control); returns its id.
    uint64_t add(Fn fn, Object* owner = nullptr) {
        Listener l;
        l.fn = std::make_shared<Fn>(std::move(fn));
        l.hasOwner = owner != nullptr;
        l.owner = Ref<Object>(owner);
        l.id = ++nextId_;
        runtime_.push_back(std::move(l));
        return nextId_;
    }
    void remove(uint64_t id) {
        std::erase_if(runtime_, [id](const Listener& l) { return l.id == id; });
    }
    // Removes every listener added by code; the calls bound in data stay.
    void removeAll() { runtime_.clear(); }
    size_t runtimeCount() const { return runtime_.size(); }

    void dispatch(const std::string& owner, const Json* eventValue, Args... args) {
        std::vector<UiCall> calls = bound;
        std::vector<Listener> listeners = runtime_;
        for (auto& c : calls) c.invoke(eventValue, owner);
        for (auto& l : listeners) {
            if (l.hasOwner && !l.owner) continue;
            (*l.fn)(args...);
        }
    }

private:
    struct Listener {
        std::shared_ptr<Fn> fn;
        Ref<Object> owner;
        bool hasOwner = false;
        uint64_t id = 0;
    };
    std::vector<Listener> runtime_;
    uint64_t nextId_ = 0;
};

// In data a UiEvent is its list of bound calls; listeners added by code are not data and are not copied.
template <class... Args>
struct Reflect<UiEvent<Args...>> {
    class Desc : public TypeDesc {
    public:
        std::string name() const override { return "list of calls"; }
        void read(void* dst, const Json& j, ReadContext& ctx) const override {
            typeOf<std::vector<UiCall>>().read(&static_cast<UiEvent<Args...>*>(dst)->bound, j, ctx);
        }
        Json write(const void* src) const override {
            return typeOf<std::vector<UiCall>>().write(&static_cast<const UiEvent<Args...>*>(src)->bound);
        }
        void copy(void* dst, const void* src, CopyContext& ctx) const override {
            typeOf<std::vector<UiCall>>().copy(&static_cast<UiEvent<Args...>*>(dst)->bound,
                                               &static_cast<const UiEvent<Args...>*>(src)->bound, ctx);
        }
    };
    static const TypeDesc& desc() {
        static Desc d;
        return d;
    }
};

enum class PointerEventKind : int { PointerDown, PointerUp, PointerEnter, PointerExit };
const EnumNames& describeEnum(PointerEventKind*);

// What a pointer event carries. Positions are screen pixels, origin top left.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Ref<SceneObject> pressObject;    // the object hit when this pointer went down
    Ref<SceneObject> currentObject;  // the object under the pointer now (absent over nothing)
};

// True once a component's object is in the world (not merely being read from data or copied from a template),
// so a control set by code before its own creation still notifies.
bool uiIsLive(const Component& c);

// A component that wants pointer events on its object implements this beside Component.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

}  // namespace engine
