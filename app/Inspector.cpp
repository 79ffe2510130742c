/*
 * Lets text selectors read, write and call into the running game. A selector is split into object
 * path, component type and field, the type is checked against the class registry, and only then is
 * a live component searched for. Reads turn the whole component into JSON and walk down to the
 * wanted part; writes go the other way, through the field's own reader. Fixed words such as scene,
 * time and store bypass the component lookup. check does the splitting alone, so a selector can be
 * judged before its object exists.
 */
#include "app/Inspector.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

using engine::Component;
using engine::Json;
using engine::SceneObject;

namespace {

// "field.sub[2].x" -> ["field", "sub", 2, "x"]
bool splitFieldPath(const std::string& path, std::vector<Json>& parts) {
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        char ch = path[i];
        if (ch == '.') {
            // The empty test matters after an index: in "items[2].x" the '.' follows ']' with
            // nothing collected, and no empty name may be added.
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else if (ch == '[') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
            size_t close = path.find(']', i);
            if (close == std::string::npos) return false;
            std::string n = path.substr(i + 1, close - i - 1);
            // At most nine digits, so the largest index is 999999999 and stoul cannot overflow.
            // "[]", "[-1]" and "[x]" are refused.
            if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
            // Kept as a number, not a string: walk tells an array index from a member name by the
            // JSON type of the part.
            parts.push_back(std::stoul(n));
            // The loop's ++i then steps over the ']'.
            i = close;
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return !parts.empty();
}

// Follows the parts from index `from` and returns a pointer into `root`, or null where a step does
// not fit. The pointer lives only as long as `root` and can be written through, which set uses to
// replace one element.
Json* walk(Json& root, const std::vector<Json>& parts, size_t from) {
    Json* cur = &root;
    for (size_t i = from; i < parts.size(); ++i) {
        if (parts[i].is_string()) {
            // contains is asked first because operator[] on a non-const object would add a missing
            // key as null instead of failing.
            if (!cur->is_object() || !cur->contains(parts[i].get<std::string>())) return nullptr;
            cur = &(*cur)[parts[i].get<std::string>()];
        } else {
            size_t idx = parts[i].get<size_t>();
            if (!cur->is_array() || idx >= cur->size()) return nullptr;
            cur = &(*cur)[idx];
        }
    }
    return cur;
}

}  // namespace

// Measures the text itself, so set and call can refuse a value before parseValue builds anything
// from it.
bool Inspector::nestingWithin(const std::string& text, std::string& error) {
    if (engine::jsonNestingWithin(text)) return true;
    error = "the value nests deeper than " + std::to_string(engine::kMaxJsonNesting) + " levels";
    return false;
}

// Never fails: the last argument turns parse exceptions off, and text that is not JSON is kept as
// a string. So 12 becomes a number, true a boolean, "12" in quotes a string, and a bare hello the
// string hello.
Json Inspector::parseValue(const std::string& text) {
    Json v = Json::parse(text, nullptr, false);
    if (v.is_discarded()) return Json(text);
    return v;
}

// `type` must be a registered class name, since the lookup below is dereferenced without a test;
// splitSelector makes sure of that for resolve. Returns null with `error` set when nothing fits.
Component* Inspector::findComponent(const std::string& objectPath, const std::string& type, std::string& error) {
    auto& world = engine_.world();
    if (objectPath.empty()) {
        // An exact class match anywhere in the world wins over a derived class, hence two passes:
        // the second runs only when the first finds nothing.
        for (Component* c : world.components())
            if (c && !c->object().isMarkedForDestroy() && c->classInfo().name == type) return c;
        for (Component* c : world.components())
            if (c && !c->object().isMarkedForDestroy() && c->classInfo().isA(*engine::ClassRegistry::find(type)))
                return c;
        error = "no live component of type " + type;
        return nullptr;
    }
    SceneObject* o = world.findObject(objectPath);
    if (!o) {
        // A path to an inactive object is still a path.
        for (auto& obj : world.objects())
            if (!obj->isMarkedForDestroy() && obj->path() == objectPath) o = obj.get();
    }
    if (!o) {
        error = "no object at '" + objectPath + "'";
        return nullptr;
    }
    // With a path only the exact class name counts; a base class name does not find a derived
    // component here.
    for (auto& c : o->components())
        if (c->classInfo().name == type) return c.get();
    error = "'" + objectPath + "' has no " + type;
    return nullptr;
}

namespace {

// "path:Type.field" -> its three parts; the type must be a registered class.
bool splitSelector(const std::string& selector, std::string& path, std::string& type, std::string& field,
                   std::string& error) {
    // Example: "Board/Cell:Tile.pos[1]" gives path "Board/Cell", type "Tile" and field "pos[1]".
    // The last colon is the one that divides, so an object path may itself contain colons.
    std::string rest = selector;
    path.clear();
    if (size_t colon = selector.rfind(':'); colon != std::string::npos) {
        path = selector.substr(0, colon);
        rest = selector.substr(colon + 1);
        if (path.empty()) {
            error = "an object path goes before ':'";
            return false;
        }
    }
    size_t dot = rest.find_first_of(".[");
    type = rest.substr(0, dot);
    if (!engine::ClassRegistry::find(type)) {
        error = "unknown component type '" + type + "'";
        return false;
    }
    // A '.' is dropped but a '[' is kept, because splitFieldPath needs the bracket to recognise an
    // index. With neither, the field is empty and stands for the whole component.
    field = dot == std::string::npos ? "" : rest.substr(dot + (rest[dot] == '.' ? 1 : 0));
    return true;
}

// "Type.Method" or "path:Type.Method": where the method's name begins, or npos.
size_t methodDot(const std::string& target) {
    size_t dot = target.rfind('.');
    size_t colon = target.rfind(':');
    // A last dot that lies before the colon belongs to the object path, as in "a.b:Type", so no
    // method was named.
    if (dot == std::string::npos || (colon != std::string::npos && dot < colon)) return std::string::npos;
    return dot;
}

}  // namespace

bool Inspector::resolve(const std::string& selector, Target& t, std::string& error) {
    std::string path, type;
    if (!splitSelector(selector, path, type, t.field, error)) return false;
    t.component = findComponent(path, type, error);
    return t.component != nullptr;
}

// For a call, only the part before the method is examined; whether the class has such a method
// shows when call invokes it. Likewise a field name is not looked up here.
bool Inspector::check(const std::string& selector, bool isCall, std::string& error) const {
    std::string path, type, field;
    if (isCall) {
        size_t dot = methodDot(selector);
        if (dot == std::string::npos) {
            error = "call takes Type.Method or path:Type.Method";
            return false;
        }
        return splitSelector(selector.substr(0, dot), path, type, field, error);
    }
    if (!splitSelector(selector, path, type, field, error)) return false;
    if (field.empty()) {
        error = "set needs a field: Type.field VALUE";
        return false;
    }
    return true;
}

Json Inspector::objectJson(SceneObject& o) {
    Json comps = Json::object();
    for (auto& c : o.components()) {
        std::string key = c->classInfo().name;
        // Components of the same class on one object get distinct keys: "Tile", "Tile#2",
        // "Tile#3". Without this the later one would overwrite the earlier.
        for (int n = 2; comps.contains(key); ++n) key = c->classInfo().name + "#" + std::to_string(n);
        Json fields = c->classInfo().writeFields(c.get());
        // Written only when false, so a reader takes a missing "enabled" to mean enabled.
        if (!c->enabled()) fields["enabled"] = false;
        comps[key] = std::move(fields);
    }
    engine::Vec3 p = o.transform().position();
    return Json{{"path", o.path()},
                {"active", o.activeInHierarchy()},
                {"position", {p.x, p.y, p.z}},
                {"components", std::move(comps)}};
}

Json Inspector::allObjects() {
    Json out = Json::array();
    // Lists each parent before its children. An object marked for destroy is left out together
    // with everything below it.
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
        if (o->isMarkedForDestroy()) return;
        out.push_back(objectJson(*o));
        for (auto* c : o->children()) visit(c);
    };
    for (auto* r : engine_.world().roots()) visit(r);
    return out;
}

bool Inspector::get(const std::string& selector, Json& out, std::string& error) {
    if (selector == "scene") {
        out = {{"name", engine_.scenes().activeName()}, {"index", engine_.scenes().activeIndex()}};
        return true;
    }
    if (selector == "time") {
        auto& c = engine_.clock();
        out = {{"frame", c.frame}, {"time", c.time}, {"unscaledTime", c.unscaledTime}, {"scale", c.timeScale}};
        return true;
    }
    if (selector == "store") {
        out = Json::object();
        for (auto& [k, v] : engine_.store().values()) {
            if (auto* i = std::get_if<int>(&v)) out[k] = *i;
            else out[k] = std::get<float>(v);
        }
        return true;
    }
    if (selector.rfind("store.", 0) == 0) {
        std::string key = selector.substr(6);
        auto& vals = engine_.store().values();
        auto it = vals.find(key);
        // A missing key reads as null and still succeeds, which matches set, where writing null
        // deletes the key.
        if (it == vals.end()) out = nullptr;
        else if (auto* i = std::get_if<int>(&it->second)) out = *i;
        else out = std::get<float>(it->second);
        return true;
    }
    if (selector == "log") {
        out = Json::array();
        for (auto& l : engine::Log::takeSinceMark())
            out.push_back({{"level", engine::Log::levelName(l.level)}, {"text", l.text}});
        return true;
    }
    if (selector == "objects") {
        out = allObjects();
        return true;
    }
    Target t;
    if (!resolve(selector, t, error)) return false;
    const engine::ClassInfo& info = t.component->classInfo();
    // A JSON copy of the component: walking it cannot change the game, and the part found must be
    // copied to `out` before this copy goes away.
    Json whole = info.writeFields(t.component);
    if (t.field.empty()) {
        out = whole;
        return true;
    }
    std::vector<Json> parts;
    if (!splitFieldPath(t.field, parts)) {
        error = "bad field path '" + t.field + "'";
        return false;
    }
    Json* v = walk(whole, parts, 0);
    if (!v) {
        error = info.name + " has no field '" + t.field + "'";
        return false;
    }
    out = *v;
    return true;
}

// Store keys are written directly. For a component, a change inside a record or array is made by
// writing out the whole top-level field, replacing one element and reading the field back.
bool Inspector::set(const std::string& selector, const std::string& valueText, std::string& error) {
    if (!nestingWithin(valueText, error)) return false;
    Json value = parseValue(valueText);
    if (selector.rfind("store.", 0) == 0) {
        std::string key = selector.substr(6);
        if (value.is_null()) {
            engine_.store().deleteKey(key);
            return true;
        }
        engine::ReadContext ctx;
        int i = 0;
        float f = 0;
        // The spelling of the number picks the stored type: 3 is kept as an int, 3.0 as a float.
        // Going through the checked reader makes 3000000000 an error instead of a wrapped value.
        if (value.is_number_integer()) {
            engine::typeOf<int>().read(&i, value, ctx);
            if (ctx.failed()) {
                error = "store." + key + ": " + valueText + " is out of range for an int";
                return false;
            }
            engine_.store().setInt(key, i);
        } else if (value.is_number()) {
            if (!engine::readFloat(f, value)) {
                error = "store." + key + ": " + valueText + " is out of range for a float";
                return false;
            }
            engine_.store().setFloat(key, f);
        } else {
            error = "the store holds ints and floats";
            return false;
        }
        return true;
    }
    Target t;
    if (!resolve(selector, t, error)) return false;
    const engine::ClassInfo& info = t.component->classInfo();
    std::vector<Json> parts;
    // The order matters: parts[0] may be read only after splitFieldPath has succeeded, which
    // guarantees at least one part. The first part must be a name, since a component is not an
    // array.
    if (t.field.empty() || !splitFieldPath(t.field, parts) || !parts[0].is_string()) {
        error = "set needs a field: Type.field VALUE";
        return false;
    }
    std::string fieldName = parts[0].get<std::string>();
    // Handled before the field table because it goes through setEnabled rather than a field's
    // reader. It accepts only a boolean, not 0 or 1.
    if (fieldName == "enabled" && parts.size() == 1) {
        if (!value.is_boolean()) { error = "enabled takes true or false"; return false; }
        t.component->setEnabled(value.get<bool>());
        return true;
    }
    const engine::FieldInfo* f = info.field(fieldName);
    if (!f) {
        error = info.name + " has no field '" + fieldName + "'";
        return false;
    }
    Json newValue = value;
    // Example: setting "pos.x" to 5 with pos at {"x":1,"y":2} writes pos out, walks from part 1 to
    // the x slot and reads back {"x":5,"y":2}. Only existing elements can be replaced; this does
    // not append to an array.
    if (parts.size() > 1) {
        Json whole = f->write(info.selfConst(t.component));
        Json* slot = walk(whole, parts, 1);
        if (!slot) {
            error = "no element '" + t.field + "'";
            return false;
        }
        *slot = value;
        newValue = whole;
    }
    engine::ReadContext ctx("set " + selector);
    // Object paths inside the value are looked up in the world during the read itself.
    ctx.immediateResolver = [this](const std::string& p) { return engine_.world().findObject(p); };
    f->read(info.self(t.component), newValue, ctx);
    if (ctx.failed()) {
        error = ctx.errorText();
        return false;
    }
    return true;
}

// All arguments are checked for nesting before the target is looked up, so a refused argument
// means nothing was called. The method's result is dropped; the caller learns only whether the
// call succeeded.
bool Inspector::call(const std::string& target, const std::vector<std::string>& args, std::string& error) {
    for (auto& a : args)
        if (!nestingWithin(a, error)) return false;
    size_t dot = methodDot(target);
    if (dot == std::string::npos) {
        error = "call takes Type.Method or path:Type.Method";
        return false;
    }
    Target t;
    if (!resolve(target.substr(0, dot), t, error)) return false;
    std::vector<Json> values;
    for (auto& a : args) values.push_back(parseValue(a));
    Json result;
    return t.component->classInfo().invoke(t.component, target.substr(dot + 1), values, result, error);
}

}  // namespace app
