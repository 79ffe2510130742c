#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class World;

// Builds object trees from the scene-file form:
//   {"name": "Claw", "active": true, "layer": 0 | "Name", "position": [x, y, z], "rotation": z | [ex, ey, ez] |
//    {"quat": [x, y, z, w]}, "scale": [x, y, z] | s, "components": [{"type": "T", "enabled": true, field: value}],
//    "children": [...]}
// or an instance of a template: {"template": "path", "name": ..., "active": ..., transform...,
//    "overrides": {"Child/Path:Type": {field: value}}}.
// References are paths ("Container/Floor"; in a template relative to its root, "" for the root itself, and
// "scene:Path" for an object of the scene it is instantiated into); they resolve once the tree is built.
class SceneLoader {
public:
    struct Built {
        std::vector<std::unique_ptr<SceneObject>> objects;  // every object built, owned until adopted
        std::vector<SceneObject*> roots;
    };

    static SceneObject* buildObject(World& world, const Json& data, SceneObject* parent, ReadContext& ctx,
                                    Built& out, int sceneHandle);
    static void buildList(World& world, const Json& array, SceneObject* parent, ReadContext& ctx, Built& out,
                          int sceneHandle);
    // Resolves the deferred references; `sceneRoots` are the roots that plain paths start from.
    static void resolve(World& world, ReadContext& ctx, const std::vector<SceneObject*>& sceneRoots);
    // Every template that the built objects' fields name must find the scene objects it refers to.
    static void checkTemplateSceneRefs(const Built& built, ReadContext& ctx);
    static SceneObject* findByPath(const std::vector<SceneObject*>& roots, std::string_view path);
    static int layerByName(std::string_view name);
    static void setLayerName(int layer, std::string name);
    // Plain paths of the deferred references made so far become relative to `root` (a template's).
    static void rebase(ReadContext& ctx, SceneObject* root);

    // While alive, the template at `path` is being built. One already being built is a cycle: an error in `ctx`,
    // and the scope reads false. A fresh scope (a template's own check) starts a new chain.
    class TemplateScope {
    public:
        TemplateScope(const std::string& path, ReadContext& ctx, bool fresh = false);
        ~TemplateScope();
        TemplateScope(const TemplateScope&) = delete;
        explicit operator bool() const { return entered_; }

    private:
        bool entered_ = false;
        bool fresh_ = false;
        std::vector<std::string> saved_;
    };
};

}  // namespace engine
