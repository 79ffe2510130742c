/*
 * Reads a piece's tier and sprite straight from template JSON, without creating an object.
 * templateRootField finds a field on a root component; templateFruitType turns it into a checked
 * tier, and templateSpritePath follows it as a path through the children to a renderer. Absent
 * data gives null, false or an empty string.
 */
#include "game/play/TemplateInfo.h"

namespace game {

// The result points into the template's own JSON, so it must not be used after the template is
// gone.
const engine::Json* templateRootField(const engine::Template& t, const char* type, const char* field) {
    if (!t) return nullptr;
    const engine::Json& root = t->root;
    if (!root.is_object()) return nullptr;
    auto comps = root.find("components");
    if (comps == root.end() || !comps->is_array()) return nullptr;
    for (const engine::Json& c : *comps) {
        if (!c.is_object()) continue;
        auto ty = c.find("type");
        if (ty == c.end() || !ty->is_string() || ty->get<std::string>() != type) continue;
        auto f = c.find(field);
        // Only the first component of the type counts: if it lacks the field, a second one is not
        // tried.
        return f == c.end() ? nullptr : &*f;
    }
    return nullptr;
}

bool templateFruitType(const engine::Template& t, FruitType& out) {
    const engine::Json* v = templateRootField(t, "Fruit", "fruitType");
    // A matched component always has a "type", so asking for that field tells a Fruit without a
    // tier from a root without a Fruit.
    if (!v) {
        // A Fruit that does not set the field keeps the first tier.
        if (templateRootField(t, "Fruit", "type")) { out = FruitType::Unu; return true; }
        return false;
    }
    // The tier may be a number or an enum name; -1 marks anything else and fails the range test
    // below.
    int value = -1;
    if (v->is_number_integer()) value = v->get<int>();
    else if (v->is_string() &&
             !describeEnum(static_cast<FruitType*>(nullptr)).valueOf(v->get<std::string>(), value))
        value = -1;
    if (value < 0 || value >= kFruitTypeCount) return false;
    out = static_cast<FruitType>(value);
    return true;
}

namespace {

const engine::Json* componentOf(const engine::Json& object, const char* type) {
    auto comps = object.find("components");
    if (comps == object.end() || !comps->is_array()) return nullptr;
    for (const engine::Json& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// The object at `path` ("a/b", "" for the root) inside a template's tree.
const engine::Json* objectAt(const engine::Json& root, const std::string& path) {
    // For "a/b" the first round takes "a" and moves start to 2, the second takes "b" and stops. An
    // empty path skips the loop and gives the root.
    const engine::Json* at = &root;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto kids = at->find("children");
        if (kids == at->end() || !kids->is_array()) return nullptr;
        const engine::Json* next = nullptr;
        for (const engine::Json& k : *kids)
            if (k.is_object() && k.value("name", std::string()) == name) { next = &k; break; }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

}  // namespace

std::string templateSpritePath(const engine::Template& t) {
    if (!t || !t->root.is_object()) return {};
    std::string path;
    if (const engine::Json* ref = templateRootField(t, "Fruit", "spriteRenderer"); ref && ref->is_string())
        path = ref->get<std::string>();
    const engine::Json* holder = objectAt(t->root, path);
    const engine::Json* renderer = holder ? componentOf(*holder, "SpriteRenderer") : nullptr;
    if (!renderer) return {};
    auto sprite = renderer->find("sprite");
    // A sprite that is not a string counts as absent.
    return sprite != renderer->end() && sprite->is_string() ? sprite->get<std::string>() : std::string();
}

}  // namespace game
