#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class Engine;

// Scenes by name or build index (assets/scenes/build.json). A load asked for during a frame happens at the start
// of the next; a scene that fails to load leaves the current one running.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    bool loadBuildList(std::string& error);
    const std::vector<std::string>& buildList() const { return build_; }
    int indexOf(std::string_view name) const;

    void requestLoad(std::string_view name);
    void requestLoad(int buildIndex);
    bool pending() const { return pending_.has_value(); }
    // Step 1 of a frame.
    void processPending();
    // Loads at once; false with `error` when the scene is unknown or invalid (nothing changes then).
    bool loadNow(const std::string& name, std::string& error);
    // Validates a scene file without loading it.
    bool check(const std::string& name, std::string& error);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }
    const Json& settings() const { return settings_; }

private:
    Engine& engine_;
    std::vector<std::string> build_;
    std::optional<std::string> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    Json settings_ = Json::object();
};

}  // namespace engine
