#pragma once
// One description per class: fields (member, type) and methods callable by name. It serves scene and template
// loading, copies, delayed calls by name, animation events, button bindings and the runner's set/call/dump.
#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

// Readers and writers of JSON values recurse: text nested deeper than this is refused before it is parsed.
constexpr int kMaxJsonNesting = 64;
// True when arrays and objects in the JSON text nest at most `maxDepth` deep (strings and comments skipped).
bool jsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonNesting);
// A value as an error message shows it, cut to a readable length.
std::string brief(const Json& value);

class Component;
class SceneObject;
class ClassInfo;

// Where a read happens and what went wrong there. Errors name the file and the path inside it.
class ReadContext {
public:
    explicit ReadContext(std::string file = {}) : file_(std::move(file)) {}

    void push(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    std::string location() const;
    void error(const std::string& message);
    void addRaw(std::string message) { errors_.push_back(std::move(message)); }
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string errorText() const;
    const std::string& file() const { return file_; }

    // References are resolved once the whole tree is built. A resolver gets the object the path names (or null).
    using Resolve = std::function<void(SceneObject* target, ReadContext& ctx)>;
    struct Deferred {
        std::string path;      // as written in the data
        std::string location;  // where it was written, for errors
        SceneObject* base;     // a template's root (paths are relative to it), or null for a scene
        Resolve resolve;
    };
    void defer(std::string path, Resolve r) {
        deferred_.push_back({std::move(path), location(), base, std::move(r)});
    }
    SceneObject* base = nullptr;
    std::vector<Deferred>& deferred() { return deferred_; }

    // Set while reading a runner value or method argument: references are looked up at once.
    std::function<SceneObject*(const std::string&)> immediateResolver;

private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Deferred> deferred_;
};

struct ScopedPath {
    ScopedPath(ReadContext& c, std::string seg) : ctx(c) { ctx.push(std::move(seg)); }
    ~ScopedPath() { ctx.pop(); }
    ReadContext& ctx;
};

// Copies made by instantiate: references into the original tree are redirected into the copy.
struct CopyContext {
    std::vector<std::pair<const Object*, Object*>> remap;
    Object* find(const Object* original) const {
        for (auto& [from, to] : remap)
            if (from == original) return to;
        return nullptr;
    }
};

class TypeDesc {
public:
    virtual ~TypeDesc() = default;
    virtual std::string name() const = 0;
    virtual void read(void* dst, const Json& j, ReadContext& ctx) const = 0;
    virtual Json write(const void* src) const = 0;
    virtual void copy(void* dst, const void* src, CopyContext& ctx) const = 0;
};

template <class T, class Enable = void>
struct Reflect;  // specialise with `static const TypeDesc& desc()`

template <class T>
const TypeDesc& typeOf() {
    return Reflect<std::remove_cv_t<T>>::desc();
}

template <class T>
concept Reflectable = requires { Reflect<std::remove_cv_t<T>>::desc(); };

// ---- value types ---------------------------------------------------------------------------------------------

template <class T>
class ValueDesc : public TypeDesc {
public:
    using ReadFn = bool (*)(T&, const Json&, ReadContext&);
    using WriteFn = Json (*)(const T&);
    ValueDesc(std::string n, ReadFn r, WriteFn w) : name_(std::move(n)), read_(r), write_(w) {}
    std::string name() const override { return name_; }
    void read(void* dst, const Json& j, ReadContext& ctx) const override {
        if (!read_(*static_cast<T*>(dst), j, ctx)) ctx.error("expected " + name_ + ", got " + brief(j));
    }
    Json write(const void* src) const override { return write_(*static_cast<const T*>(src)); }
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }

private:
    std::string name_;
    ReadFn read_;
    WriteFn write_;
};

#define MD_DECLARE_VALUE_REFLECT(Type) \
    template <>                        \
    struct Reflect<Type> {             \
        static const TypeDesc& desc(); \
    };
MD_DECLARE_VALUE_REFLECT(bool)
MD_DECLARE_VALUE_REFLECT(int)
MD_DECLARE_VALUE_REFLECT(float)
MD_DECLARE_VALUE_REFLECT(double)
MD_DECLARE_VALUE_REFLECT(std::string)
MD_DECLARE_VALUE_REFLECT(Vec2)
MD_DECLARE_VALUE_REFLECT(Vec3)
MD_DECLARE_VALUE_REFLECT(Quat)
MD_DECLARE_VALUE_REFLECT(Color)
MD_DECLARE_VALUE_REFLECT(Json)

bool readColor(Color& c, const Json& j);
// A number that a float holds (finite, within its range).
bool readFloat(float& v, const Json& j);

// ---- enums ---------------------------------------------------------------------------------------------------

struct EnumNames {
    std::vector<std::pair<std::string, int>> entries;
    const char* nameOf(int v) const {
        for (auto& [n, x] : entries)
            if (x == v) return n.c_str();
        return nullptr;
    }
    bool valueOf(std::string_view n, int& out) const {
        for (auto& [name, x] : entries)
            if (name == n) { out = x; return true; }
        return false;
    }
};

// An enum names its values by a `describeEnum(E*)` found next to it (by argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { describeEnum(e) } -> std::convertible_to<const EnumNames&>;
};

class EnumDesc : public TypeDesc {
public:
    EnumDesc(std::string n, const EnumNames* names, size_t size) : name_(std::move(n)), names_(names), size_(size) {}
    std::string name() const override { return name_; }
    void read(void* dst, const Json& j, ReadContext& ctx) const override;
    Json write(const void* src) const override;
    void copy(void* dst, const void* src, CopyContext&) const override { std::memcpy(dst, src, size_); }

private:
    int load(const void* p) const;
    void store(void* p, int v) const;
    std::string name_;
    const EnumNames* names_;
    size_t size_;
};

template <class E>
    requires std::is_enum_v<E>
struct Reflect<E> {
    static const TypeDesc& desc() {
        static_assert(sizeof(E) == 4 || sizeof(E) == 1, "enum fields are 8 or 32 bits");
        if constexpr (NamedEnum<E>) {
            static EnumDesc d("enum", &describeEnum(static_cast<E*>(nullptr)), sizeof(E));
            return d;
        } else {
            static EnumNames none;
            static EnumDesc d("enum", &none, sizeof(E));
            return d;
        }
    }
};

// ---- references ----------------------------------------------------------------------------------------------

// Reads a path; writes the object's path (or null).
class RefDescBase : public TypeDesc {
public:
    // Finds the value in the target object: the object itself, or the first component of the wanted class.
    virtual Object* pick(SceneObject* target) const = 0;
    virtual std::string wanted() const = 0;
    std::string name() const override { return "reference to " + wanted(); }
    void read(void* dst, const Json& j, ReadContext& ctx) const override;
    Json write(const void* src) const override;
    virtual void set(void* dst, Object* value) const = 0;
    virtual Object* current(const void* src) const = 0;
    void copy(void* dst, const void* src, CopyContext& ctx) const override {
        Object* o = current(src);
        Object* m = o ? ctx.find(o) : nullptr;
        set(dst, m ? m : o);
    }
};

Object* pickComponent(SceneObject* target, const std::function<bool(Component*)>& isWanted);
Object* asObject(SceneObject* o);
SceneObject* asSceneObject(Object* o);
std::string refWritePath(const Object* o);

template <class T>
struct Reflect<Ref<T>> {
    class Desc : public RefDescBase {
    public:
        Object* pick(SceneObject* target) const override {
            if (!target) return nullptr;
            if constexpr (std::is_same_v<SceneObject, T>) {
                return asObject(target);
            } else {
                return pickComponent(target, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
            }
        }
        std::string wanted() const override {
            if constexpr (std::is_same_v<SceneObject, T>) return "object";
            else return "component";
        }
        void set(void* dst, Object* value) const override {
            if constexpr (std::is_same_v<SceneObject, T>) *static_cast<Ref<T>*>(dst) = Ref<T>(asSceneObject(value));
            else *static_cast<Ref<T>*>(dst) = Ref<T>(dynamic_cast<T*>(value));
        }
        Object* current(const void* src) const override {
            if constexpr (std::is_same_v<SceneObject, T>) return asObject(static_cast<const Ref<T>*>(src)->get());
            else return static_cast<const Ref<T>*>(src)->get();
        }
    };
    static const TypeDesc& desc() {
        static Desc d;
        return d;
    }
};

// ---- arrays --------------------------------------------------------------------------------------------------

template <class T>
struct Reflect<std::vector<T>> {
    class Desc : public TypeDesc {
    public:
        std::string name() const override { return "array of " + typeOf<T>().name(); }
        void read(void* dst, const Json& j, ReadContext& ctx) const override {
            auto& v = *static_cast<std::vector<T>*>(dst);
            if (!j.is_array()) { ctx.error("expected an array, got " + j.dump()); return; }
            v.clear();
            v.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                ScopedPath sp(ctx, "[" + std::to_string(i) + "]");
                typeOf<T>().read(&v[i], j[i], ctx);
            }
        }
        Json write(const void* src) const override {
            auto& v = *static_cast<const std::vector<T>*>(src);
            Json out = Json::array();
            for (auto& e : v) out.push_back(typeOf<T>().write(&e));
            return out;
        }
        void copy(void* dst, const void* src, CopyContext& ctx) const override {
            auto& d = *static_cast<std::vector<T>*>(dst);
            auto& s = *static_cast<const std::vector<T>*>(src);
            d.clear();
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) typeOf<T>().copy(&d[i], &s[i], ctx);
        }
    };
    static const TypeDesc& desc() {
        static Desc d;
        return d;
    }
};

// ---- fields, methods, classes --------------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    bool isStatic = false;
    // `self` is the object the builder was made for (a component's or record's own type), erased.
    std::function<void(void* self, const Json&, ReadContext&)> read;
    std::function<Json(const void* self)> write;
    std::function<void(void* dst, const void* src, CopyContext&)> copy;
    std::function<void*(void* self)> address;  // absent for getter/setter properties
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    // Returns false with `error` set when the arguments do not fit.
    std::function<bool(void* self, const std::vector<Json>& args, Json& result, std::string& error)> invoke;
};

class Sequence;
void startSequenceFromReflection(Component* owner, Sequence&& seq);

template <class T>
class FieldBuilder {
public:
    explicit FieldBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class M, class C>
    FieldBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = &typeOf<M>();
        const TypeDesc* type = f.type;
        f.address = [member](void* self) -> void* { return &(static_cast<C*>(static_cast<T*>(self))->*member); };
        f.read = [member, type](void* self, const Json& j, ReadContext& ctx) {
            type->read(&(static_cast<C*>(static_cast<T*>(self))->*member), j, ctx);
        };
        f.write = [member, type](const void* self) {
            return type->write(&(static_cast<const C*>(static_cast<const T*>(self))->*member));
        };
        f.copy = [member, type](void* dst, const void* src, CopyContext& ctx) {
            type->copy(&(static_cast<C*>(static_cast<T*>(dst))->*member),
                       &(static_cast<const C*>(static_cast<const T*>(src))->*member), ctx);
        };
        add(std::move(f));
        return *this;
    }

    // A field read and written through accessors (so a write takes effect, e.g. rebuilding a shape).
    // Not for references: they are resolved after the whole tree is read.
    template <class G, class S>
    FieldBuilder& property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = &typeOf<V>();
        const TypeDesc* type = f.type;
        f.read = [getter, setter, type](void* self, const Json& j, ReadContext& ctx) {
            T& t = *static_cast<T*>(self);
            V v = std::invoke(getter, static_cast<const T&>(t));
            size_t before = ctx.errors().size();
            type->read(&v, j, ctx);
            if (ctx.errors().size() == before) std::invoke(setter, t, v);
        };
        f.write = [getter, type](const void* self) {
            V v = std::invoke(getter, *static_cast<const T*>(self));
            return type->write(&v);
        };
        f.copy = [getter, setter](void* dst, const void* src, CopyContext&) {
            std::invoke(setter, *static_cast<T*>(dst), std::invoke(getter, *static_cast<const T*>(src)));
        };
        add(std::move(f));
        return *this;
    }

    // A class-wide value (a singleton holder, a shared position), shown and set on the class's live component.
    template <class M>
    FieldBuilder& staticField(std::string name, M* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &typeOf<M>();
        f.isStatic = true;
        const TypeDesc* type = f.type;
        f.address = [variable](void*) -> void* { return variable; };
        f.read = [variable, type](void*, const Json& j, ReadContext& ctx) { type->read(variable, j, ctx); };
        f.write = [variable, type](const void*) { return type->write(variable); };
        f.copy = [](void*, const void*, CopyContext&) {};
        add(std::move(f));
        return *this;
    }

protected:
    void add(FieldInfo f) {
        for (auto& e : fields_)
            if (e.name == f.name) { e = std::move(f); return; }
        fields_.push_back(std::move(f));
    }
    std::vector<FieldInfo>& fields_;
};

template <class T>
using RecordBuilder = FieldBuilder<T>;

template <class T>
class ClassBuilder;

// The per-frame hooks a class overrides; the world calls a component's hook only when its class has it.
constexpr uint8_t kUpdateHook = 1, kLateUpdateHook = 2, kEveryFrameHook = 3;
// True when the hook named by `hook` is declared below Component, i.e. some class on the way overrides it.
template <class C>
constexpr bool overridesHook(void (C::*)()) {
    return !std::is_same_v<C, Component>;
}

class ClassInfo {
public:
    std::string name;
    uint8_t frameHooks = kEveryFrameHook;  // all of them unless the class's declaration says otherwise
    const std::type_info* type = nullptr;   // the class declared with this description
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // absent for abstract classes
    void* (*self)(Component*) = nullptr;
    const void* (*selfConst)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    // arity -1: any; the first registered method of that name that takes `arity` arguments.
    const MethodInfo* method(std::string_view n, int arity = -1) const;
    // Inline: component lookups by class ask it for every component they pass.
    bool isA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }

    // Helpers over `self`.
    bool readField(Component* c, std::string_view fieldName, const Json& j, ReadContext& ctx) const;
    Json writeFields(const Component* c) const;
    // Calls a method by name; false with `error` when there is none or the arguments do not fit.
    bool invoke(Component* c, std::string_view method, const std::vector<Json>& args, Json& result,
                std::string& error) const;
    bool invoke(Component* c, std::string_view method) const;
};

namespace detail {
template <class A>
bool readArg(A& out, const Json& j, std::string& error) {
    ReadContext ctx("argument");
    typeOf<A>().read(&out, j, ctx);
    if (ctx.failed()) { error = ctx.errorText(); return false; }
    return true;
}
template <class R>
void storeResult(Json& result, R&& r) {
    if constexpr (Reflectable<std::remove_cvref_t<R>>) {
        using V = std::remove_cvref_t<R>;
        V v = std::forward<R>(r);
        result = typeOf<V>().write(&v);
    }
}
}  // namespace detail

template <class T>
class ClassBuilder : public FieldBuilder<T> {
public:
    ClassBuilder(ClassInfo& info) : FieldBuilder<T>(info.fields), info_(info) {}

    // The field builders again, returning this builder so methods chain after fields.
    template <class M, class C>
    ClassBuilder& field(std::string name, M C::*member) {
        FieldBuilder<T>::field(std::move(name), member);
        return *this;
    }
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        FieldBuilder<T>::property(std::move(name), getter, setter);
        return *this;
    }
    template <class M>
    ClassBuilder& staticField(std::string name, M* variable) {
        FieldBuilder<T>::staticField(std::move(name), variable);
        return *this;
    }

    // Takes the base class's description (its fields and methods) into this one.
    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        const ClassInfo& b = B::staticClass();
        info_.base = &b;
        for (const FieldInfo& f : b.fields) {
            FieldInfo w = f;
            auto up = [](void* self) -> void* {
                return static_cast<void*>(static_cast<B*>(static_cast<T*>(self)));
            };
            auto upc = [](const void* self) -> const void* {
                return static_cast<const void*>(static_cast<const B*>(static_cast<const T*>(self)));
            };
            if (f.read) w.read = [r = f.read, up](void* s, const Json& j, ReadContext& c) { r(up(s), j, c); };
            if (f.write) w.write = [wr = f.write, upc](const void* s) { return wr(upc(s)); };
            if (f.copy)
                w.copy = [cp = f.copy, up, upc](void* d, const void* s, CopyContext& c) { cp(up(d), upc(s), c); };
            if (f.address) w.address = [a = f.address, up](void* s) { return a(up(s)); };
            this->add(std::move(w));
        }
        for (const MethodInfo& m : b.methods) {
            MethodInfo w = m;
            w.invoke = [inv = m.invoke](void* s, const std::vector<Json>& a, Json& r, std::string& e) {
                return inv(static_cast<void*>(static_cast<B*>(static_cast<T*>(s))), a, r, e);
            };
            info_.methods.push_back(std::move(w));
        }
        return *this;
    }

    template <class R, class C, class... A>
    ClassBuilder& method(std::string name, R (C::*fn)(A...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = static_cast<int>(sizeof...(A));
        m.invoke = [fn](void* self, const std::vector<Json>& args, Json& result, std::string& error) -> bool {
            if (args.size() != sizeof...(A)) {
                error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
                return false;
            }
            return callWith<R, C, A...>(fn, static_cast<C*>(static_cast<T*>(self)), args, result, error,
                                        std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class C, class... A, size_t... I>
    static bool callWith(R (C::*fn)(A...), C* obj, const std::vector<Json>& args, Json& result, std::string& error,
                         std::index_sequence<I...>) {
        std::tuple<std::remove_cvref_t<A>...> values;
        bool ok = true;
        ((ok = ok && detail::readArg(std::get<I>(values), args[I], error)), ...);
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            (obj->*fn)(std::get<I>(values)...);
        } else if constexpr (std::is_same_v<R, Sequence>) {
            startSequenceFromReflection(obj, (obj->*fn)(std::get<I>(values)...));
        } else {
            detail::storeResult(result, (obj->*fn)(std::get<I>(values)...));
        }
        return true;
    }
    ClassInfo& info_;
};

// ---- records (nested structs) --------------------------------------------------------------------------------

template <class T>
concept Record = requires(RecordBuilder<T>& b) { T::describe(b); };

template <Record T>
struct Reflect<T> {
    class Desc : public TypeDesc {
    public:
        Desc() {
            RecordBuilder<T> b(fields_);
            T::describe(b);
        }
        std::string name() const override { return "record"; }
        void read(void* dst, const Json& j, ReadContext& ctx) const override {
            if (!j.is_object()) { ctx.error("expected an object, got " + j.dump()); return; }
            for (auto it = j.begin(); it != j.end(); ++it) {
                ScopedPath sp(ctx, it.key());
                const FieldInfo* f = find(it.key());
                if (!f) { ctx.error("unknown field"); continue; }
                f->read(dst, it.value(), ctx);
            }
        }
        Json write(const void* src) const override {
            Json out = Json::object();
            for (auto& f : fields_) out[f.name] = f.write(src);
            return out;
        }
        void copy(void* dst, const void* src, CopyContext& ctx) const override {
            for (auto& f : fields_) f.copy(dst, src, ctx);
        }
        const FieldInfo* find(std::string_view n) const {
            for (auto& f : fields_)
                if (f.name == n) return &f;
            return nullptr;
        }
        const std::vector<FieldInfo>& fields() const { return fields_; }

    private:
        std::vector<FieldInfo> fields_;
    };
    static const TypeDesc& desc() {
        static Desc d;
        return d;
    }
};

// ---- the registry of component classes -----------------------------------------------------------------------

class ClassRegistry {
public:
    static const ClassInfo* find(std::string_view name);
    static const std::vector<ClassInfo*>& all();

    template <class T>
    static void add(std::string name) {
        ClassInfo& info = T::staticClass();
        if (!info.name.empty()) return;  // registered already
        info.name = std::move(name);
        if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.selfConst = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        ClassBuilder<T> b(info);
        T::describe(b);
        registerInfo(&info);
    }

private:
    static void registerInfo(ClassInfo* info);
};

}  // namespace engine

// Declares a component class's description. Define `static void describe(engine::ClassBuilder<Type>& c)` in its
// source file and register the class once with engine::ClassRegistry::add<Type>("Type").
#define MD_COMPONENT(Type)                                                                        \
public:                                                                                           \
    static engine::ClassInfo& staticClass() {                                                     \
        static engine::ClassInfo info = [] {                                                      \
            engine::ClassInfo i;                                                                  \
            i.type = &typeid(Type);                                                               \
            i.frameHooks = (engine::overridesHook(&Type::onUpdate) ? engine::kUpdateHook : 0) |   \
                           (engine::overridesHook(&Type::onLateUpdate) ? engine::kLateUpdateHook : 0); \
            return i;                                                                             \
        }();                                                                                      \
        return info;                                                                              \
    }                                                                                             \
    const engine::ClassInfo& classInfo() const override { return staticClass(); }                \
    static void describe(engine::ClassBuilder<Type>& c);                                          \
                                                                                                  \
private:
