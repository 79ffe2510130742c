/*
 * Turns parsed scene or template JSON into a tree of SceneObjects, then connects the references
 * between them. buildObject and buildList call each other down the tree, linking objects to their
 * parents and filling in components, while the caller's Built owns the result. References may
 * point at objects that come later in the JSON, so they wait in the ReadContext until resolve
 * looks them up. Bad input is recorded as an error and reading mostly goes on, so a caller must
 * check the context before using the tree. The layer table and the nesting state outlive a single
 * call.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Created on first use and shared by layerByName and setLayerName. std::less<> lets a string_view
// be looked up without building a std::string.
std::map<std::string, int, std::less<>>& layerNames() {
    static std::map<std::string, int, std::less<>> names{{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}};
    return names;
}

// An absent key leaves that part of the transform as it was, so an override holding only
// "position" keeps the template's rotation and scale.
void readTransform(SceneObject* o, const Json& data, ReadContext& ctx) {
    Transform& t = o->transform();
    if (auto it = data.find("position"); it != data.end()) {
        ScopedPath sp(ctx, "position");
        Vec3 v;
        typeOf<Vec3>().read(&v, *it, ctx);
        t.setLocalPosition(v);
    }
    if (auto it = data.find("rotation"); it != data.end()) {
        ScopedPath sp(ctx, "rotation");
        Quat q;
        typeOf<Quat>().read(&q, *it, ctx);
        t.setLocalRotation(q);
    }
    if (auto it = data.find("scale"); it != data.end()) {
        ScopedPath sp(ctx, "scale");
        // A single number scales uniformly: 2 becomes {2, 2, 2}.
        if (it->is_number()) {
            float s = 0;
            if (!readFloat(s, *it)) ctx.error("expected a finite scale, got " + brief(*it));
            else t.setLocalScale({s, s, s});
        } else {
            Vec3 v;
            typeOf<Vec3>().read(&v, *it, ctx);
            t.setLocalScale(v);
        }
    }
}

// Looks each JSON key up among the class's reflected fields, so a misspelled key is an error
// instead of being dropped silently. Fields the JSON does not mention are left alone, which lets
// an override change just one of them.
void readComponentFields(Component* c, const Json& data, ReadContext& ctx) {
    const ClassInfo& info = c->classInfo();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // buildObject has already used "type" to pick the class; it is not meant as a field here.
        if (it.key() == "type") continue;
        ScopedPath sp(ctx, it.key());
        if (it.key() == "enabled") {
            if (!it->is_boolean()) ctx.error("expected bool, got " + brief(*it));
            else c->setEnabled(it->get<bool>());  // not live yet: only the flag changes
            continue;
        }
        const FieldInfo* f = info.field(it.key());
        if (!f) {
            ctx.error("unknown field on " + info.name);
            continue;
        }
        // The field is read through the pointer that info.self gives, not through `c` directly;
        // checkTemplateSceneRefs reaches fields the same way.
        f->read(info.self(c), *it, ctx);
    }
}

// Serves both objects being built and overrides that name no component type, so it changes only
// what the JSON mentions.
void readCommon(SceneObject* o, const Json& data, ReadContext& ctx) {
    if (auto it = data.find("active"); it != data.end()) {
        ScopedPath sp(ctx, "active");
        if (!it->is_boolean()) ctx.error("expected bool, got " + brief(*it));
        else o->setActive(it->get<bool>());
    }
    if (auto it = data.find("layer"); it != data.end()) {
        ScopedPath sp(ctx, "layer");
        int layer = -1;
        // 31 passes, while 32, -1 and 2.5 leave `layer` at -1 and are reported, as is an unknown
        // name. The range test runs on the 64-bit value before the cast, so a huge number cannot
        // wrap into range.
        if (it->is_number_unsigned() && it->get<uint64_t>() < 32) layer = static_cast<int>(it->get<uint64_t>());
        else if (it->is_string()) layer = SceneLoader::layerByName(it->get<std::string>());
        if (layer >= 0) o->setLayer(layer);
        else ctx.error("expected a layer number 0..31 or a layer name, got " + brief(*it));
    }
    readTransform(o, data, ctx);
}

// The templates being built, outermost first, and how deep objects nest: a template that contains itself, or
// nesting without end, is an error rather than a stack overflow.
struct Nesting {
    std::vector<std::string> templates;
    int depth = 0;
};
Nesting& nesting() {
    // Each thread has its own chain and depth, so builds on two threads do not count towards each
    // other's limits.
    static thread_local Nesting n;
    return n;
}
constexpr int kMaxObjectDepth = 100;

// Counting down in the destructor keeps the depth balanced through the early returns of
// buildObject.
struct DepthGuard {
    DepthGuard() { ++nesting().depth; }
    ~DepthGuard() { --nesting().depth; }
};

// A new object key needs an entry here, or buildObject reports it as unknown. "comment" is
// accepted but not read, which leaves it free for notes.
constexpr std::string_view kObjectKeys[] = {"name",       "active",   "layer",    "position",  "rotation", "scale",
                                            "components", "children", "template", "overrides", "comment"};

}  // namespace

// Gives -1 for an unknown name, which readCommon turns into an error.
int SceneLoader::layerByName(std::string_view name) {
    auto& names = layerNames();
    if (auto it = names.find(name); it != names.end()) return it->second;
    return -1;
}

// An existing name moves to the new number, but other names of that number stay: adding "Hud" for
// 5 leaves "UI" at 5 as well.
void SceneLoader::setLayerName(int layer, std::string name) { layerNames()[std::move(name)] = layer; }

// The first segment selects a root and SceneObject::find follows the rest. Without a slash, substr
// with npos takes the whole path as the first segment. Null means nothing matched.
SceneObject* SceneLoader::findByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    SceneObject* picked = SceneObject::pick(roots, first);
    if (picked && picked->name() != first) {  // "Name#k": that one root
        if (slash == std::string_view::npos) return picked;
        return picked->find(path.substr(slash + 1));
    }
    // Roots may share a name, so one that lacks the rest of the path does not end the search: with
    // two roots "Room", "Room/Door" finds the door in the second when the first has none.
    for (auto* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// A failing element does not stop the ones after it, so one pass can report mistakes from the
// whole list.
void SceneLoader::buildList(World& world, const Json& array, SceneObject* parent, ReadContext& ctx, Built& out,
                            int sceneHandle) {
    if (!array.is_array()) {
        ctx.error("expected an array of objects");
        return;
    }
    for (size_t i = 0; i < array.size(); ++i) {
        // The third object, named "Claw", appears as "[2](Claw)" in error paths.
        std::string seg = "[" + std::to_string(i) + "]";
        if (array[i].is_object() && array[i].contains("name") && array[i]["name"].is_string())
            seg += "(" + array[i]["name"].get<std::string>() + ")";
        ScopedPath sp(ctx, seg);
        buildObject(world, array[i], parent, ctx, out, sceneHandle);
    }
}

SceneLoader::TemplateScope::TemplateScope(const std::string& path, ReadContext& ctx, bool fresh) : fresh_(fresh) {
    auto& stack = nesting().templates;
    // The outer chain is set aside until the destructor puts it back. Only the template list
    // starts anew; the object depth keeps counting.
    if (fresh) saved_ = std::exchange(stack, {});
    // If A contains B and B contains A, the message reads "template cycle: 'A' -> 'B' -> 'A'".
    // Nothing is pushed then, and entered_ stays false.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
        std::string chain;
        for (auto& t : stack) chain += "'" + t + "' -> ";
        ctx.error("template cycle: " + chain + "'" + path + "'");
        return;
    }
    stack.push_back(path);
    entered_ = true;
}

SceneLoader::TemplateScope::~TemplateScope() {
    // A rejected scope pushed nothing, so popping for it would remove an outer template's entry.
    // The pop also has to come before the saved chain returns, or that chain would lose its last
    // entry.
    if (entered_) nesting().templates.pop_back();
    if (fresh_) nesting().templates = std::move(saved_);
}

// For an instance, the template's root is built first by a recursive call, and then the instance's
// own name, common values, components, overrides and children are applied on top. Null means there
// is no object to work on; other errors still return the object, so a non-null result does not
// mean valid input.
SceneObject* SceneLoader::buildObject(World& world, const Json& data, SceneObject* parent, ReadContext& ctx,
                                      Built& out, int sceneHandle) {
    DepthGuard depth;
    // The guard has already counted this object, so level 100 passes and level 101 fails. An
    // instance uses two levels, because the template's root is built in a nested call.
    if (nesting().depth > kMaxObjectDepth) {
        ctx.error("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    if (!data.is_object()) {
        ctx.error("expected an object, got " + brief(data));
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool known = false;
        for (std::string_view k : kObjectKeys) known = known || it.key() == k;
        // The key is reported, but the object is still built so that later mistakes show up too.
        if (!known) {
            ScopedPath sp(ctx, it.key());
            ctx.error("unknown object key");
        }
    }

    SceneObject* o = nullptr;
    if (auto tit = data.find("template"); tit != data.end()) {
        // An instance of a template, placed in this tree; its own references stay relative to its root.
        ScopedPath sp(ctx, "template");
        if (!tit->is_string()) {
            ctx.error("expected a template path");
            return nullptr;
        }
        auto prefab = Assets::load<Prefab>(tit->get<std::string>(), ctx);
        if (!prefab) return nullptr;
        // The scope ends with this block. It covers the template's own content but not the
        // "children" this instance adds, which may therefore use the same template again.
        TemplateScope scope(tit->get<std::string>(), ctx);
        if (!scope) return nullptr;
        // A separate context makes errors name the template's file and keeps its references apart
        // from the caller's, so that rebase touches only those.
        ReadContext inner(prefab->file);
        inner.immediateResolver = nullptr;
        // `parent` is passed down because the nested call does the attaching, or the adding to
        // out.roots.
        o = buildObject(world, prefab->root, parent, inner, out, sceneHandle);
        if (o) {
            // Template-relative references resolve against the instance; "scene:" ones go on to the caller.
            rebase(inner, o);
            // These now have a base, so when an outer template rebases its own list they still
            // resolve against this instance.
            for (auto& d : inner.deferred()) ctx.deferred().push_back(std::move(d));
        }
        // Copied before the null check, so the caller learns why a template gave no object.
        for (auto& e : inner.errors()) ctx.addRaw(e);
        if (!o) return nullptr;
    } else {
        std::string name = "Object";
        if (auto nit = data.find("name"); nit != data.end()) {
            if (nit->is_string()) name = nit->get<std::string>();
            else {
                ScopedPath sp(ctx, "name");
                ctx.error("expected a string");
            }
        }
        // `out` owns the object, while the parent and out.roots get plain pointers. Those stay
        // valid as the vector grows, since only the unique_ptrs move.
        auto owned = std::make_unique<SceneObject>(world, name);
        o = owned.get();
        o->sceneHandle_ = sceneHandle;
        out.objects.push_back(std::move(owned));
        if (parent) {
            parent->appendChild(*o);
        } else {
            out.roots.push_back(o);
        }
    }
    // A plain object got its name on construction; here an instance renames the template's root.
    // Without "name" it keeps the template's.
    if (data.contains("template") && data.contains("name")) {
        if (data["name"].is_string()) {
            o->setName(data["name"].get<std::string>());
        } else {
            ScopedPath sp(ctx, "name");
            ctx.error("expected a string, got " + brief(data["name"]));
        }
    }
    readCommon(o, data, ctx);

    if (auto cit = data.find("components"); cit != data.end()) {
        ScopedPath sp(ctx, "components");
        if (!cit->is_array()) ctx.error("expected an array");
        else
            for (size_t i = 0; i < cit->size(); ++i) {
                const Json& cj = (*cit)[i];
                std::string seg = "[" + std::to_string(i) + "]";
                if (cj.is_object() && cj.contains("type") && cj["type"].is_string())
                    seg += "(" + cj["type"].get<std::string>() + ")";
                ScopedPath sp2(ctx, seg);
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.error("a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                const ClassInfo* info = ClassRegistry::find(type);
                if (!info) {
                    ctx.error("unknown component type '" + type + "'");
                    continue;
                }
                if (!info->create) {
                    ctx.error("component type '" + type + "' is abstract");
                    continue;
                }
                auto comp = info->create();
                // The owner is set before the fields are read, and `raw` is taken before the move
                // empties `comp`. A bad field leaves the component attached, with the error in
                // `ctx`.
                comp->object_ = o;
                Component* raw = comp.get();
                o->pushComponent(std::move(comp));
                readComponentFields(raw, cj, ctx);
            }
    }
    // Runs after the template's tree exists but before "children" below, so an override path
    // cannot reach children listed beside it.
    if (auto oit = data.find("overrides"); oit != data.end()) {
        ScopedPath sp(ctx, "overrides");
        if (!oit->is_object()) ctx.error("expected an object of \"path:Type\": {field: value}");
        else
            for (auto it = oit->begin(); it != oit->end(); ++it) {
                ScopedPath sp2(ctx, it.key());
                std::string key = it.key();
                // "Arm/Hand:Collider" splits into path "Arm/Hand" and type "Collider"; ":Collider"
                // means the root itself, and "Arm" has no type. Splitting at the last colon lets
                // the path contain colons when a type follows.
                size_t colon = key.rfind(':');
                std::string path = colon == std::string::npos ? key : key.substr(0, colon);
                std::string type = colon == std::string::npos ? "" : key.substr(colon + 1);
                SceneObject* target = path.empty() ? o : o->find(path);
                // A path that is not empty must lead below the root; the root is addressed by the
                // empty path alone.
                if (!target || (path.size() && target == o)) {
                    ctx.error("no object at '" + path + "' in the template");
                    continue;
                }
                if (!it->is_object()) {
                    ctx.error("expected an object");
                    continue;
                }
                if (type.empty()) {
                    readCommon(target, *it, ctx);
                    continue;
                }
                Component* comp = nullptr;
                // The loop does not stop at a match, so of several components of the same type the
                // last one gets the override.
                for (auto& c : target->components_)
                    if (c->classInfo().name == type) comp = c.get();
                if (!comp) {
                    ctx.error("'" + path + "' has no " + type);
                    continue;
                }
                readComponentFields(comp, *it, ctx);
            }
    }
    if (auto chit = data.find("children"); chit != data.end()) {
        ScopedPath sp(ctx, "children");
        buildList(world, *chit, o, ctx, out, sceneHandle);
    }
    return o;
}

// Searches only the roots just built, whereas resolve also accepts the world's roots for "scene:"
// paths.
void SceneLoader::checkTemplateSceneRefs(const Built& built, ReadContext& ctx) {
    const TypeDesc* one = &typeOf<Template>();
    const TypeDesc* many = &typeOf<std::vector<Template>>();
    auto check = [&](const Template& t, const std::string& where) {
        if (!t) return;
        for (auto& path : t->sceneRefs)
            if (!findByPath(built.roots, path))
                ctx.addRaw(ctx.file() + ": " + where + ": template '" + t.path + "' names the scene object '" + path +
                           "', which this scene does not have");
    };
    for (auto& o : built.objects)
        for (auto& c : o->components_) {
            const ClassInfo& info = c->classInfo();
            for (auto& f : info.fields) {
                // Types are compared by descriptor address, which relies on typeOf giving the same
                // descriptor for a type each time. Fields without an address function cannot be
                // reached this way and are skipped.
                if (!f.address || (f.type != one && f.type != many)) continue;
                std::string where = o->path() + ":" + info.name + "." + f.name;
                void* p = f.address(info.self(c.get()));
                if (f.type == one) check(*static_cast<Template*>(p), where);
                else
                    for (auto& t : *static_cast<std::vector<Template>*>(p)) check(t, where);
            }
        }
}

// An existing base is kept: it belongs to a template nested inside this one.
void SceneLoader::rebase(ReadContext& ctx, SceneObject* root) {
    for (auto& d : ctx.deferred())
        if (!d.base) d.base = root;
}

void SceneLoader::resolve(World& world, ReadContext& ctx, const std::vector<SceneObject*>& sceneRoots) {
    // Taking the list out keeps a second call from resolving the same references again. The
    // clear() is there because a moved-from container is not guaranteed to be empty.
    auto deferred = std::move(ctx.deferred());
    ctx.deferred().clear();
    for (auto& d : deferred) {
        SceneObject* target = nullptr;
        std::string_view path = d.path;
        if (path.rfind("scene:", 0) == 0) {
            // "scene:Room/Door" is looked up as "Room/Door". This test comes before the base test
            // because rebase gives "scene:" references a base too.
            path.remove_prefix(6);
            // The scene being built comes first: while it loads, the outgoing scene's objects are still there.
            std::vector<SceneObject*> roots(sceneRoots.begin(), sceneRoots.end());
            for (auto* r : world.roots())
                if (!r->isMarkedForDestroy()) roots.push_back(r);
            target = findByPath(roots, path);
        } else if (d.base) {
            target = (path.empty() || path == ".") ? d.base : d.base->find(path);
            // Only "" and "." may mean the base itself; another path that ends up there counts as
            // not found.
            if (target == d.base && !(path.empty() || path == ".")) target = nullptr;
        } else {
            target = findByPath(sceneRoots, path);
        }
        // The path scopes from reading have closed by now, so errors are collected separately and
        // prefixed with the location stored in the reference. A null target is passed on too.
        ReadContext local;
        d.resolve(target, local);
        for (auto& e : local.errors()) ctx.addRaw(ctx.file() + ": " + d.location + ": " + e);
    }
}

}  // namespace engine
