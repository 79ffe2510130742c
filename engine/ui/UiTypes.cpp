/*
 * Runs the calls that scene data binds to controls, names the pointer event kinds for reflection,
 * and tells whether a component already belongs to the world. A bound call walks its target's
 * components in order and goes through reflection to the first one whose class offers a fitting
 * method. Failures are logged under the owner's name and returned as false.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void UiCall::describe(RecordBuilder<UiCall>& b) {
    b.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("method", &UiCall::method)
        .field("argument", &UiCall::argument);
}

bool UiCall::invoke(const Json* eventValue, const std::string& owner) const {
    SceneObject* t = target.get();
    if (!t) {
        Log::error(owner + ": the target of call '" + method + "' is gone");
        return false;
    }
    bool anyNamed = false;
    for (auto& comp : t->components()) {
        Component* c = comp.get();
        const ClassInfo& info = c->classInfo();
        if (!component.empty() && info.name != component) continue;
        std::vector<Json> args;
        const MethodInfo* m = nullptr;
        // An argument fixed in data wins over the event's value and needs a one-argument method,
        // with no fallback to the form without arguments.
        if (!argument.is_null()) {
            m = info.method(method, 1);
            args.push_back(argument);
        } else {
            if (eventValue) m = info.method(method, 1);
            if (m) args.push_back(*eventValue);
            else m = info.method(method, 0);
        }
        if (!m) {
            anyNamed = anyNamed || info.method(method) != nullptr;
            continue;
        }
        Json result;
        std::string error;
        // A method that was found but fails ends the search, so later components are not tried.
        if (!info.invoke(c, method, args, result, error)) {
            Log::error(owner + ": call " + t->path() + ":" + info.name + "." + method + " failed: " + error);
            return false;
        }
        return true;
    }
    Log::error(owner + ": no method '" + method + "'" + (anyNamed ? " taking these arguments" : "") + " on " +
               (component.empty() ? std::string("any component") : component) + " of " + t->path());
    return false;
}

const EnumNames& describeEnum(PointerEventKind*) {
    static const EnumNames names{
        {{"PointerDown", 0}, {"PointerUp", 1}, {"PointerEnter", 2}, {"PointerExit", 3}}};
    return names;
}

bool uiIsLive(const Component& c) {
    if (c.isCreated()) return true;
    Engine* e = Engine::currentOrNull();
    if (!e) return false;
    const SceneObject* o = &c.object();
    // A component not yet created still counts when its object is in the world's list and not
    // marked for destruction.
    for (auto& owned : e->world().objects())
        if (owned.get() == o) return !o->isMarkedForDestroy();
    return false;
}

}  // namespace engine
