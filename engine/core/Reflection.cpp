/*
 * Turns JSON into typed members and back, and lets component classes be found, filled and called
 * by name. Each supported type has one descriptor that reads, writes and copies through untyped
 * pointers; fields and method arguments all go through these descriptors. Reads return nothing: a
 * failure is added to the ReadContext with its file and path, and reading goes on, so one pass can
 * report several errors. References are the exception in timing: unless the context has an
 * immediate resolver, they are queued and set once the objects exist.
 */
#include "engine/core/Reflection.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Index segments attach without a slash: "items", "[2]", "name" gives "items[2]/name". Callers
// that push an index must therefore include the brackets.
std::string ReadContext::location() const {
    std::string out;
    for (auto& s : path_) {
        if (!out.empty() && !s.empty() && s[0] != '[') out += '/';
        out += s;
    }
    return out;
}

// Builds "file: path: message" and leaves out whichever part is empty. The path is taken now, so
// the call must come while the segments of the faulty value are still pushed.
void ReadContext::error(const std::string& message) {
    std::string where = file_;
    std::string loc = location();
    if (!loc.empty()) where += (where.empty() ? "" : ": ") + loc;
    errors_.push_back(where.empty() ? message : where + ": " + message);
}

// Every line after the first is indented by two spaces, so a caller can put its own text in front
// of the first one.
std::string ReadContext::errorText() const {
    std::string out;
    for (auto& e : errors_) {
        if (!out.empty()) out += "\n  ";
        out += e;
    }
    return out;
}

bool jsonNestingWithin(std::string_view text, int maxDepth) {
    // Every scene load scans all its files: only six bytes matter, and a table skips the rest at one test each.
    static constexpr auto kMatters = [] {
        // Indexed by the byte as unsigned char, because a plain char may be negative for non-ASCII
        // text. The bytes of multi-byte UTF-8 characters are all above 127 and so never match an
        // entry.
        std::array<bool, 256> t{};
        for (unsigned char c : {'"', '/', '[', '{', ']', '}'}) t[c] = true;
        return t;
    }();
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!kMatters[static_cast<unsigned char>(c)]) continue;
        if (c == '"') {
            // Brackets inside a string must not count. A backslash skips the byte after it, so the
            // quote in \" does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[{" passes and "[{[" is refused at its third byte; the rest is not
            // scanned.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            // Only depth is measured; whether each closer matches its opener is left to the
            // parser.
            --depth;
        }
    }
    return true;
}

std::string brief(const Json& value) {
    constexpr size_t kMax = 80;
    // The replace handler matters: by default dump throws on invalid UTF-8, and building an error
    // message would then raise an error of its own.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Text of exactly 80 bytes stays whole; 200 bytes become the first 80 plus "... (200
    // characters)". The count is in bytes.
    if (text.size() > kMax) text = text.substr(0, kMax) + "... (" + std::to_string(text.size()) + " characters)";
    return text;
}

// ---- value types ---------------------------------------------------------------------------------------------

namespace {

// The length must match exactly, which lets callers try one size after another. A bad element may
// leave `out` partly filled, so callers pass a scratch array and assign only on success.
bool readFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!readFloat(out[i], j[i])) return false;
    return true;
}

// Gives 0 to 15, or -1 for anything else. tolower is undefined for negative values, hence the cast
// to unsigned char.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Json floats(std::initializer_list<float> v) {
    Json a = Json::array();
    for (float f : v) a.push_back(f);
    return a;
}

}  // namespace

bool readFloat(float& v, const Json& j) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is checked before the cast, since converting a double beyond float's range is
    // undefined: 1e39 is refused, while 0.1 is just rounded. `v` keeps its value on failure.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    v = static_cast<float>(d);
    return true;
}

// Hex channels are scaled from 0..255 to 0..1, so "#ff8000" gives about (1, 0.502, 0) with alpha
// 1. Array channels are taken as they are, without clamping, and a three-element array also gets
// alpha 1.
bool readColor(Color& c, const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        float ch[4] = {1, 1, 1, 1};
        // `i` is the position just before a digit pair: 0, 2, 4 and, with alpha, 6. So i / 2 is
        // the channel.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    float v[4];
    if (readFloats(j, v, 4)) { c = {v[0], v[1], v[2], v[3]}; return true; }
    if (readFloats(j, v, 3)) { c = {v[0], v[1], v[2], 1}; return true; }
    return false;
}

template <class T>
const TypeDesc& valueDesc(const char* name, typename ValueDesc<T>::ReadFn r, typename ValueDesc<T>::WriteFn w) {
    // One descriptor per T, built on first use. The arguments of later calls for the same T are
    // ignored, so each type must be described in one place.
    static ValueDesc<T> d(name, r, w);
    return d;
}

bool readInt(int& v, const Json& j, ReadContext&) {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as long long, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        v = static_cast<int>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        auto x = j.get<long long>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
        v = static_cast<int>(x);
        return true;
    }
    // Whole numbers written as floats are accepted: 3.0 reads as 3, 3.5 is refused. The range test
    // comes before the cast, which is undefined for values an int can't hold.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        v = static_cast<int>(d);
        return true;
    }
    return false;
}

// The shape of the value picks the meaning: a number turns about z, three numbers are Euler
// angles, and an object's "quat" holds raw components, normalised here. A bare array of four is
// refused.
bool readQuat(Quat& v, const Json& j, ReadContext&) {
    if (j.is_number()) {
        float z;
        if (!readFloat(z, j)) return false;
        v = Quat::fromZ(z);
        return true;
    }
    float f[4];
    if (readFloats(j, f, 3)) {
        v = Quat::euler(f[0], f[1], f[2]);
        return true;
    }
    // contains has to come first: operator[] on a const Json requires the key to exist.
    if (j.is_object() && j.contains("quat") && readFloats(j["quat"], f, 4)) {
        v = Quat{f[0], f[1], f[2], f[3]}.normalized();
        return true;
    }
    return false;
}

const TypeDesc& Reflect<bool>::desc() {
    return valueDesc<bool>(
        "bool",
        [](bool& v, const Json& j, ReadContext&) {
            if (!j.is_boolean()) return false;
            v = j.get<bool>();
            return true;
        },
        [](const bool& v) { return Json(v); });
}
const TypeDesc& Reflect<int>::desc() {
    return valueDesc<int>("int", readInt, [](const int& v) { return Json(v); });
}
const TypeDesc& Reflect<float>::desc() {
    return valueDesc<float>(
        "float",
        [](float& v, const Json& j, ReadContext&) { return readFloat(v, j); },
        [](const float& v) { return Json(v); });
}
const TypeDesc& Reflect<double>::desc() {
    return valueDesc<double>(
        "number",
        [](double& v, const Json& j, ReadContext&) {
            if (!j.is_number()) return false;
            v = j.get<double>();
            return std::isfinite(v);
        },
        [](const double& v) { return Json(v); });
}
const TypeDesc& Reflect<std::string>::desc() {
    return valueDesc<std::string>(
        "string",
        [](std::string& v, const Json& j, ReadContext&) {
            if (!j.is_string()) return false;
            v = j.get<std::string>();
            return true;
        },
        [](const std::string& v) { return Json(v); });
}
const TypeDesc& Reflect<Vec2>::desc() {
    return valueDesc<Vec2>(
        "2D vector",
        [](Vec2& v, const Json& j, ReadContext&) {
            float f[2];
            if (!readFloats(j, f, 2)) return false;
            v = {f[0], f[1]};
            return true;
        },
        [](const Vec2& v) { return floats({v.x, v.y}); });
}
const TypeDesc& Reflect<Vec3>::desc() {
    return valueDesc<Vec3>(
        "3D vector",
        [](Vec3& v, const Json& j, ReadContext&) {
            float f[3];
            if (readFloats(j, f, 3)) {
                v = {f[0], f[1], f[2]};
                return true;
            }
            // Two numbers are accepted with z set to 0, so [1, 2] reads as (1, 2, 0) and is
            // written back as [1, 2, 0].
            if (readFloats(j, f, 2)) {
                v = {f[0], f[1], 0};
                return true;
            }
            return false;
        },
        [](const Vec3& v) { return floats({v.x, v.y, v.z}); });
}
const TypeDesc& Reflect<Quat>::desc() {
    // Written in the "quat" form, which reads back as the same rotation without passing through
    // Euler angles.
    return valueDesc<Quat>("rotation (z degrees, [x, y, z] degrees or {\"quat\": [x, y, z, w]})", readQuat,
                           [](const Quat& v) { return Json{{"quat", floats({v.x, v.y, v.z, v.w})}}; });
}
const TypeDesc& Reflect<Color>::desc() {
    return valueDesc<Color>(
        "colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])",
        [](Color& v, const Json& j, ReadContext&) { return readColor(v, j); },
        [](const Color& v) { return floats({v.r, v.g, v.b, v.a}); });
}
const TypeDesc& Reflect<Json>::desc() {
    return valueDesc<Json>(
        "JSON",
        [](Json& v, const Json& j, ReadContext&) {
            v = j;
            return true;
        },
        [](const Json& v) { return v; });
}

// ---- enums ---------------------------------------------------------------------------------------------------

int EnumDesc::load(const void* p) const {
    // The enum's own type is erased here, only its size is known. Reflect<E> allows just 1 or 4
    // bytes, so anything but 1 is read as an int.
    if (size_ == 1) return *static_cast<const int8_t*>(p);
    int v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void EnumDesc::store(void* p, int v) const {
    if (size_ == 1) *static_cast<int8_t*>(p) = static_cast<int8_t>(v);
    else std::memcpy(p, &v, sizeof v);
}

// Accepts a listed name or an integer; unlike an int field, 3.0 is refused here. On any error the
// old value stays in `dst`.
void EnumDesc::read(void* dst, const Json& j, ReadContext& ctx) const {
    int v = 0;
    if (j.is_string()) {
        if (!names_->valueOf(j.get<std::string>(), v)) {
            std::string known;
            for (auto& [n, x] : names_->entries) known += (known.empty() ? "" : ", ") + n;
            ctx.error("unknown value '" + j.get<std::string>() + "' (one of: " + known + ")");
            return;
        }
    } else if (j.is_number_integer()) {
        // A one-byte enum needs the narrower check because store cuts the value down: 300 would
        // end up as 44.
        bool fits = readInt(v, j, ctx) && (size_ == 4 || (v >= INT8_MIN && v <= INT8_MAX));
        // When names are listed, a number must belong to one of them. An enum without names takes
        // any number that fits.
        if (!fits || (!names_->entries.empty() && !names_->nameOf(v))) {
            ctx.error("no value " + brief(j) + " in this enum");
            return;
        }
    } else {
        ctx.error("expected an enum name or number, got " + brief(j));
        return;
    }
    store(dst, v);
}

Json EnumDesc::write(const void* src) const {
    int v = load(src);
    // If two names share a value, the first entry is the one written; either can be read. Unnamed
    // values are written as numbers.
    if (const char* n = names_->nameOf(v)) return n;
    return v;
}

// ---- references ----------------------------------------------------------------------------------------------

Object* pickComponent(SceneObject* target, const std::function<bool(Component*)>& isWanted) {
    // Component order decides: the first match wins. `target` must not be null; Reflect<Ref<T>>
    // checks that before calling.
    for (auto& c : target->components())
        if (isWanted(c.get())) return c.get();
    return nullptr;
}

// The header only forward-declares SceneObject, so its templates cannot convert to or from Object
// themselves. These two do it where the full type is known.
Object* asObject(SceneObject* o) { return o; }
SceneObject* asSceneObject(Object* o) { return dynamic_cast<SceneObject*>(o); }

std::string refWritePath(const Object* o) {
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->path();
    // A component is written as the path of its object. Reading that path back picks the component
    // again by its type.
    if (auto* c = dynamic_cast<const Component*>(o)) return c->object().path();
    return {};
}

void RefDescBase::read(void* dst, const Json& j, ReadContext& ctx) const {
    // Null clears the reference at once in both modes, since there is nothing to look up.
    if (j.is_null()) { set(dst, nullptr); return; }
    if (!j.is_string()) { ctx.error("expected an object path, got " + brief(j)); return; }
    std::string path = j.get<std::string>();
    const RefDescBase* self = this;
    if (ctx.immediateResolver) {
        SceneObject* target = ctx.immediateResolver(path);
        // Runs before `target` is checked, so each pick must accept null and return null for it.
        Object* value = self->pick(target);
        if (!target) ctx.error("no object at '" + path + "'");
        else if (!value) ctx.error("object '" + path + "' has no " + wanted() + " of the wanted type");
        else set(dst, value);
        return;
    }
    // The lambda keeps the raw `dst`, so the field must stay at the same address until the
    // deferred list is resolved. A temporary or a vector that is resized later would leave it
    // pointing at nothing valid.
    ctx.defer(path, [self, dst, path](SceneObject* target, ReadContext& c) {
        if (!target) { c.error("dangling reference: no object at '" + path + "'"); return; }
        Object* value = self->pick(target);
        if (!value) { c.error("dangling reference: '" + path + "' has no " + self->wanted() + " of the wanted type"); return; }
        self->set(dst, value);
    });
}

Json RefDescBase::write(const void* src) const {
    Object* o = current(src);
    if (!o) return nullptr;
    return refWritePath(o);
}

// ---- classes -------------------------------------------------------------------------------------------------

const FieldInfo* ClassInfo::field(std::string_view n) const {
    // Names are unique in the list: the builder replaces an earlier field of the same name, so a
    // class can redefine one it took from its base.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view n, int arity) const {
    // Same-named methods can coexist, told apart by arity. With equal arity the first registered
    // one is found, and base methods are registered at the point where describe calls base().
    for (auto& m : methods)
        if (m.name == n && (arity < 0 || m.arity == arity)) return &m;
    return nullptr;
}

bool ClassInfo::readField(Component* c, std::string_view fieldName, const Json& j, ReadContext& ctx) const {
    const FieldInfo* f = field(fieldName);
    if (!f) {
        ctx.error("unknown field '" + std::string(fieldName) + "' on " + name);
        return false;
    }
    // Success is judged by whether this read added errors, as the context may already hold older
    // ones. A deferred reference counts as success here; a dangling path shows up only on
    // resolving.
    size_t before = ctx.errors().size();
    // Field functions expect a pointer to the class's own type, not to Component; `self` makes
    // that conversion.
    f->read(self(c), j, ctx);
    return ctx.errors().size() == before;
}

Json ClassInfo::writeFields(const Component* c) const {
    Json out = Json::object();
    const void* s = selfConst(c);
    // Properties go through their getters, and static fields are included, so each component of a
    // class shows the same value for those.
    for (auto& f : fields) out[f.name] = f.write(s);
    return out;
}

bool ClassInfo::invoke(Component* c, std::string_view methodName, const std::vector<Json>& args, Json& result,
                       std::string& error) const {
    const MethodInfo* m = method(methodName, static_cast<int>(args.size()));
    if (!m) {
        // A second lookup with any arity only chooses the message: wrong number of arguments, or
        // no such method.
        if (method(methodName)) error = name + "." + std::string(methodName) + " does not take " +
                                        std::to_string(args.size()) + " argument(s)";
        else error = name + " has no method '" + std::string(methodName) + "'";
        return false;
    }
    return m->invoke(self(c), args, result, error);
}

bool ClassInfo::invoke(Component* c, std::string_view methodName) const {
    // For callers that need only success or failure; the result and the error text are dropped.
    // Only a method without parameters can match.
    Json r;
    std::string err;
    return invoke(c, methodName, {}, r, err);
}

// ---- registry ------------------------------------------------------------------------------------------------

namespace {
std::vector<ClassInfo*>& registry() {
    // Created on first use, so classes can register during static initialisation in whatever order
    // the source files run.
    static std::vector<ClassInfo*> r;
    return r;
}
}  // namespace

const ClassInfo* ClassRegistry::find(std::string_view name) {
    // If two classes were registered under one name, the earlier one would be returned.
    for (auto* c : registry())
        if (c->name == name) return c;
    return nullptr;
}

const std::vector<ClassInfo*>& ClassRegistry::all() { return registry(); }

// Keeps the pointer, not a copy, so the info must outlive the registry; add passes the
// function-local static from staticClass(). Repeats are stopped there too, by the name already
// being set. Registering may move the list's storage, so don't do it while iterating over all().
void ClassRegistry::registerInfo(ClassInfo* info) { registry().push_back(info); }

}  // namespace engine
