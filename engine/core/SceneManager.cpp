/*
 * Keeps the list of loadable scenes and switches the world from one to another. loadBuildList has
 * to run first, since the request functions and loadNow refuse scenes outside the list. A request
 * is only stored; processPending hands it to loadNow, which builds the new tree beside the running
 * scene and replaces that scene only when no error was recorded. check goes through the same build
 * steps but discards the result.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

bool SceneManager::loadBuildList(std::string& error) {
    Json data;
    auto file = Assets::root() / "scenes" / "build.json";
    if (!Assets::readJson(file, data, error)) return false;
    if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array()) {
        error = file.string() + ": expected {\"scenes\": [names in build order]}";
        return false;
    }
    build_.clear();
    // The position in this array becomes the scene's build index, so reordering the file changes
    // what requestLoad(int) loads.
    for (size_t i = 0; i < data["scenes"].size(); ++i) {
        const Json& n = data["scenes"][i];
        std::string why;
        if (!n.is_string() || !Assets::validPath(n.get<std::string>(), why)) {
            error = file.string() + ": scenes[" + std::to_string(i) + "]: expected a scene name" +
                    (why.empty() ? "" : ": " + why);
            return false;
        }
        build_.push_back(n.get<std::string>());
    }
    if (auto it = data.find("layers"); it != data.end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            int index = -1;
            try {
                index = std::stoi(l.key());
            } catch (...) {
            }
            // std::stoi throws on a key such as "abc", which leaves index at -1, so this one test
            // reports both unreadable and out-of-range keys.
            if (index < 0 || index > 31 || !l->is_string()) {
                error = file.string() + ": layers/" + l.key() + ": expected \"0\"..\"31\": \"name\"";
                return false;
            }
            SceneLoader::setLayerName(index, l->get<std::string>());
        }
    }
    return true;
}

// Gives -1 when the name is not listed; for a duplicate name the first position counts.
int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::requestLoad(std::string_view name) {
    if (indexOf(name) < 0) {
        Log::error("Scene '" + std::string(name) + "' is not in the build list; nothing is loaded");
        return;
    }
    // There is one slot, so a later request replaces an earlier one that has not been processed.
    pending_ = std::string(name);
}

void SceneManager::requestLoad(int buildIndex) {
    // With three scenes, 0 to 2 are valid.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::error("Scene build index " + std::to_string(buildIndex) + " is out of range (0.." +
                   std::to_string(static_cast<int>(build_.size()) - 1) + "); nothing is loaded");
        return;
    }
    pending_ = build_[static_cast<size_t>(buildIndex)];
}

void SceneManager::processPending() {
    if (!pending_) return;
    // The request is copied and cleared before loading, so one made by code that runs during the
    // load survives until the next call, and a scene that fails is not retried.
    std::string name = *pending_;
    pending_.reset();
    std::string error;
    if (!loadNow(name, error)) Log::error("Scene '" + name + "' did not load; the current scene goes on:\n  " + error);
}

bool SceneManager::check(const std::string& name, std::string& error) {
    if (!Assets::validPath(name, error)) return false;
    Json data;
    auto file = Assets::root() / "scenes" / (name + ".json");
    if (!Assets::readJson(file, data, error)) return false;
    ReadContext ctx(file.string());
    SceneLoader::Built built;
    if (data.is_object() && data.contains("objects")) {
        ScopedPath sp(ctx, "objects");
        // The objects get scene handle -1 and are not adopted by the world; `built` deletes them
        // on return. The build list is not consulted, so an unlisted scene can be checked too.
        SceneLoader::buildList(engine_.world(), data["objects"], nullptr, ctx, built, -1);
    } else {
        ctx.error("expected {\"settings\": {...}, \"objects\": [...]}");
    }
    SceneLoader::resolve(engine_.world(), ctx, built.roots);
    SceneLoader::checkTemplateSceneRefs(built, ctx);
    if (ctx.failed()) {
        error = ctx.errorText();
        return false;
    }
    return true;
}

bool SceneManager::loadNow(const std::string& name, std::string& error) {
    int index = indexOf(name);
    if (index < 0) {
        error = "scene '" + name + "' is not in the build list";
        return false;
    }
    Json data;
    auto file = Assets::root() / "scenes" / (name + ".json");
    if (!Assets::readJson(file, data, error)) return false;
    if (!data.is_object() || !data.contains("objects")) {
        error = file.string() + ": expected {\"settings\": {...}, \"objects\": [...]}";
        return false;
    }
    World& world = engine_.world();
    // Kept for both outcomes: a failure restores this scene, a success destroys it.
    int previous = world.currentScene();
    int handle = world.beginScene();

    // Build everything first: a scene with an error does not load half-built.
    ReadContext ctx(file.string());
    SceneLoader::Built built;
    {
        ScopedPath sp(ctx, "objects");
        SceneLoader::buildList(world, data["objects"], nullptr, ctx, built, handle);
    }
    SceneLoader::resolve(world, ctx, built.roots);
    SceneLoader::checkTemplateSceneRefs(built, ctx);
    // Missing settings count as an empty object. A wrong type goes into the same context as the
    // build errors, so they are reported together.
    Json settings = data.value("settings", Json::object());
    if (!settings.is_object()) ctx.error("settings: expected an object");
    if (ctx.failed()) {
        error = ctx.errorText();
        // The world has not adopted the objects yet, so clearing the list deletes them, before the
        // previous scene is made current again.
        built.objects.clear();
        world.restoreScene(previous);
        return false;
    }

    // The old scene goes, with its timers and sequences; objects kept alive stay.
    world.destroySceneNow(previous);
    // From here on there is no failure return, which is why the active name, index and settings
    // change only now.
    activeName_ = name;
    activeIndex_ = index;
    settings_ = settings;
    // Modules receive the new settings before the new objects join the world.
    for (auto& m : engine_.modules()) m->onSceneSettings(settings_);
    // Ownership passes to the world first; built.roots still points at the same objects. The roots
    // are then registered and made live, and the start pass comes last, when the whole scene is in
    // place.
    world.adopt(built.objects);
    world.addRoots(built.roots);
    world.goLive(built.roots);
    world.runStartPass();
    Log::info("Scene '" + name + "' loaded");
    return true;
}

}  // namespace engine
