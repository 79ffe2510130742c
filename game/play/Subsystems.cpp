/*
 * Finds a live component by class name and calls one of its methods by name, with JSON arguments.
 * callSubsystem chains the two steps: a failed search hands a null target to invokeByName, which
 * is where the warning and the false result come from.
 */
#include "game/play/Subsystems.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

engine::Component* findComponentByClass(std::string_view className) {
    const engine::ClassInfo* info = engine::ClassRegistry::find(className);
    if (!info) return nullptr;
    engine::Engine* e = engine::Engine::currentOrNull();
    if (!e) return nullptr;
    for (engine::Component* c : e->world().components()) {
        if (!c) continue;
        const engine::SceneObject& o = c->object();
        // An object that is inactive only through a parent is passed over too.
        if (o.isMarkedForDestroy() || !o.activeInHierarchy()) continue;
        if (c->classInfo().isA(*info)) return c;
    }
    return nullptr;
}

bool invokeByName(engine::Component* target, std::string_view className, std::string_view method,
                  const std::vector<engine::Json>& args) {
    // One key serves both warnings, so a class and method pair is logged once, whichever failure
    // comes first.
    std::string key = std::string(className) + "." + std::string(method);
    if (!target) {
        engine::Log::warningOnce(key, "No " + std::string(className) + " in the scene: " + key + " skipped.");
        return false;
    }
    engine::Json result;
    std::string error;
    if (!target->classInfo().invoke(target, method, args, result, error)) {
        engine::Log::warningOnce(key, key + " could not be called: " + error);
        return false;
    }
    return true;
}

bool callSubsystem(std::string_view className, std::string_view method, const std::vector<engine::Json>& args) {
    return invokeByName(findComponentByClass(className), className, method, args);
}

}  // namespace game
