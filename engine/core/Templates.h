#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

// A template: one object tree in the scene-file form, validated when first loaded, built by instantiate().
struct Prefab {
    static constexpr const char* kFolder = "templates";
    std::string path;
    std::string file;
    Json root;
    // Paths of the scene objects it names ("scene:..."), checked where a scene refers to the template.
    std::vector<std::string> sceneRefs;
    static std::shared_ptr<Prefab> loadAsset(const std::string& path, Json data, ReadContext& ctx);
};

using Template = Asset<Prefab>;

}  // namespace engine
