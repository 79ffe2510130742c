/*
 * Computes a material's final colour from its named properties, and converts materials to and from
 * JSON. A material is read either inline or through a path to an asset file, and both forms go
 * through the same object reader. Shading looks properties up by name, so an absent one leaves its
 * step out or uses a neutral default.
 */
#include "engine/render/Material.h"

#include "engine/core/Assets.h"

namespace engine {

// The order matters: tint and alpha come first, so the locked and ghost looks start from the
// tinted colour and its reduced alpha.
Color Material::shade(Color c) const {
    c = c * getColor("_Color", Color{1, 1, 1, 1});
    if (auto it = floats.find("_Alpha"); it != floats.end()) c.a *= clamp01(it->second);
    if (auto it = floats.find("_Unlocked"); it != floats.end()) {
        float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // The grey weights add up to 1, so white has grey 1 and becomes (0.67, 0.67, 0.69); alpha
        // is kept.
        Color locked{grey * 0.55f + 0.12f, grey * 0.55f + 0.12f, grey * 0.55f + 0.14f, c.a};
        c = Color::lerp(locked, c, clamp01(it->second));
    }
    if (auto it = floats.find("FillRate"); it != floats.end()) {
        // The ghost keeps 30% of the current alpha, so a full FillRate on an opaque colour ends at
        // alpha 0.3.
        Color ghost{0.62f, 0.68f, 0.78f, c.a * 0.3f};
        c = Color::lerp(c, ghost, clamp01(it->second));
    }
    return c;
}

namespace {

// Answers false just for a non-object. Bad fields are reported to `ctx` and skipped while reading
// goes on, so a true result can still come with errors.
bool readMaterialObject(Material& m, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ScopedPath sp(ctx, it.key());
        if (it.key() == "name") {
            if (!it->is_string()) ctx.error("expected a string");
            else m.name = it->get<std::string>();
        } else if (it.key() == "floats") {
            if (!it->is_object()) { ctx.error("expected an object of numbers"); continue; }
            for (auto f = it->begin(); f != it->end(); ++f) {
                ScopedPath fp(ctx, f.key());
                if (!f->is_number()) ctx.error("expected a number, got " + brief(*f));
                else m.floats[f.key()] = f->get<float>();
            }
        } else if (it.key() == "colors") {
            if (!it->is_object()) { ctx.error("expected an object of colours"); continue; }
            for (auto c = it->begin(); c != it->end(); ++c) {
                ScopedPath cp(ctx, c.key());
                Color col;
                if (!readColor(col, *c)) ctx.error("expected a colour, got " + brief(*c));
                else m.colors[c.key()] = col;
            }
        } else {
            ctx.error("unknown material field (name, floats, colors)");
        }
    }
    return true;
}

class MaterialDesc : public TypeDesc {
public:
    std::string name() const override { return "material"; }
    // A string is taken as an asset path, anything else as an inline object. A bad path or
    // unreadable file returns before `dst` is touched.
    void read(void* dst, const Json& j, ReadContext& ctx) const override {
        Material& m = *static_cast<Material*>(dst);
        if (j.is_string()) {
            std::string err;
            if (!Assets::validPath(j.get<std::string>(), err)) {
                ctx.error(err);
                return;
            }
            std::filesystem::path file = Assets::fileFor("materials", j.get<std::string>());
            Json data;
            if (!Assets::readJson(file, data, err)) {
                ctx.error("missing asset: " + err);
                return;
            }
            m = Material{};
            // Set before the file is read, so a "name" inside the file replaces the path.
            m.name = j.get<std::string>();
            ReadContext inner(file.string());
            if (!readMaterialObject(m, data, inner)) inner.error("a material is an object");
            // Errors inside the file gather in their own context and reach the caller as one
            // message naming the material.
            if (inner.failed()) ctx.error("material '" + j.get<std::string>() + "' is invalid:\n  " + inner.errorText());
            return;
        }
        // Read into a temporary so that a value of the wrong kind leaves the old material whole,
        // and properties absent from the JSON don't survive from it.
        Material fresh;
        if (!readMaterialObject(fresh, j, ctx)) {
            ctx.error("expected a material object or a material path, got " + brief(j));
            return;
        }
        m = std::move(fresh);
    }
    // Writes the inline form even for a material loaded by path. An empty name is left out, while
    // "floats" and "colors" are written even when empty.
    Json write(const void* src) const override {
        const Material& m = *static_cast<const Material*>(src);
        Json out = Json::object();
        if (!m.name.empty()) out["name"] = m.name;
        Json f = Json::object();
        for (auto& [k, v] : m.floats) f[k] = v;
        Json c = Json::object();
        for (auto& [k, v] : m.colors) c[k] = typeOf<Color>().write(&v);
        out["floats"] = f;
        out["colors"] = c;
        return out;
    }
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<Material*>(dst) = *static_cast<const Material*>(src);
    }
};

}  // namespace

const TypeDesc& Reflect<Material>::desc() {
    // One shared descriptor, built on the first call.
    static MaterialDesc d;
    return d;
}

}  // namespace engine
