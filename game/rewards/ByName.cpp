/*
 * Reaches game objects through the class registry: staticHolder finds a singleton, while boolField
 * and call read or invoke a component's members by name. Failed lookups give null or the fallback
 * quietly; only call logs a warning.
 */
#include "game/rewards/ByName.h"

#include <string>

#include "engine/core/Log.h"

namespace game::byname {

engine::Component* staticHolder(std::string_view className, std::string_view field) {
    const engine::ClassInfo* info = engine::ClassRegistry::find(className);
    if (!info) return nullptr;
    const engine::FieldInfo* f = info->field(field);
    if (!f || !f->isStatic || !f->address) return nullptr;
    auto* ref = dynamic_cast<const engine::RefDescBase*>(f->type);
    if (!ref) return nullptr;
    // A static field needs no object, hence the null argument. An empty holder makes the cast give
    // null.
    auto* c = dynamic_cast<engine::Component*>(ref->current(f->address(nullptr)));
    if (!c || !c->classInfo().isA(*info)) return nullptr;
    return c;
}

bool boolField(const engine::Component& c, std::string_view field, bool fallback) {
    const engine::ClassInfo& info = c.classInfo();
    const engine::FieldInfo* f = info.field(field);
    if (!f || !f->write || !info.selfConst) return fallback;
    // The value is read through its JSON form, so a field that is not a boolean gives the fallback
    // too.
    engine::Json v = f->write(info.selfConst(&c));
    return v.is_boolean() ? v.get<bool>() : fallback;
}

bool call(engine::Component& c, std::string_view method) {
    engine::Json result;
    std::string error;
    if (!c.classInfo().invoke(&c, method, {}, result, error)) {
        engine::Log::warning(c.classInfo().name + "." + std::string(method) + " could not be called: " + error);
        return false;
    }
    return true;
}

}  // namespace game::byname
