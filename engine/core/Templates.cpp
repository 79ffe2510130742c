#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::loadAsset(const std::string& path, Json data, ReadContext& ctx) {
    auto prefab = std::make_shared<Prefab>();
    prefab->path = path;
    prefab->file = ctx.file();
    prefab->root = std::move(data);
    // Visible before validation: piece templates name each other in a cycle (the top tier merges into the lowest).
    Assets::publish<Prefab>(path, prefab);

    // A dry build checks types, fields and references inside the template; nothing goes live.
    Engine* e = Engine::currentOrNull();
    if (!e) {
        ctx.error("templates load only inside a running engine");
        return nullptr;
    }
    SceneLoader::TemplateScope scope(path, ctx, /*fresh=*/true);  // its own check: not part of what is building
    if (!scope) return nullptr;
    SceneLoader::Built built;
    SceneObject* root = SceneLoader::buildObject(e->world(), prefab->root, nullptr, ctx, built, -1);
    if (root) {
        SceneLoader::rebase(ctx, root);
        // References into the scene can only be checked where the template is instantiated.
        auto& d = ctx.deferred();
        for (auto& x : d)
            if (x.path.rfind("scene:", 0) == 0) prefab->sceneRefs.push_back(x.path.substr(6));
        d.erase(std::remove_if(d.begin(), d.end(), [](auto& x) { return x.path.rfind("scene:", 0) == 0; }), d.end());
        SceneLoader::resolve(e->world(), ctx, {});
    }
    return ctx.failed() ? nullptr : prefab;
}

}  // namespace engine
