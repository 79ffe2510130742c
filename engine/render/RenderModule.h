#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Renderer;

// Builds the frame's draw list from the scene: world renderers (by depth, then sorting order), then the hooks of
// the UI layer, then overlays. Also owns the particle simulation and the render settings.
class RenderModule : public Module {
public:
    using DrawHook = std::function<void(DrawList&)>;

    // Other modules paint their layer through a hook; hooks of one layer run by ascending order, then by adding.
    // The returned id removes it again.
    int addDrawHook(DrawLayer layer, int order, DrawHook hook);
    void removeDrawHook(int id);

    // Fills `list` for the current frame at the engine's screen size (step 10).
    void buildDrawList(DrawList& list);

    void onSceneSettings(const Json& settings) override;
    void animate(double dt) override;
    void shutdown() override;

    float shadowDistance = 150;
    Color ambient{0.55f, 0.55f, 0.6f, 1};

private:
    struct Hook {
        int id;
        DrawLayer layer;
        int order;
        std::shared_ptr<const DrawHook> fn;  // held by the paint loop while it runs, so it may remove itself
    };
    struct Entry {
        float depth;
        int order;
        size_t seq;
        Renderer* r;
    };
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    // Kept between frames so building a draw list does not allocate once they have grown.
    std::vector<Entry> entries_;
    std::vector<int> hookIds_;
};

// Scene-wide render settings of the current engine.
class RenderSettings {
public:
    static float shadowDistance();
    static void setShadowDistance(float distance);
};

}  // namespace engine
