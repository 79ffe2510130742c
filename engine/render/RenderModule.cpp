/*
 * Turns the current scene into one draw list per frame: enabled renderers are culled against the
 * main camera, sorted far to near and drawn, and then the registered hooks paint on top. Hooks are
 * sorted as they are added, so painting simply walks them by layer and order. Scene settings
 * arrive as JSON and stay on the module; the ambient colour reaches the renderers through the
 * RenderContext, and the shadow distance is reached through static accessors that look up the
 * current engine's module.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

void registerRenderComponents() {
    ClassRegistry::add<Camera>("Camera");
    ClassRegistry::add<Renderer>("Renderer");
    ClassRegistry::add<SpriteRenderer>("SpriteRenderer");
    ClassRegistry::add<LineRenderer>("LineRenderer");
    ClassRegistry::add<ShapeRenderer>("ShapeRenderer");
    ClassRegistry::add<WorldText>("WorldText");
    ClassRegistry::add<ParticleSystem>("ParticleSystem");
}

void installRender(Engine& engine) { engine.addModule(std::make_unique<RenderModule>()); }

int RenderModule::addDrawHook(DrawLayer layer, int order, DrawHook hook) {
    int id = nextHook_++;
    hooks_.push_back({id, layer, order, std::make_shared<const DrawHook>(std::move(hook))});
    // The stable sort keeps hooks with equal layer and order in the order they were added, since
    // each new one starts at the back.
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    return id;
}

void RenderModule::removeDrawHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void RenderModule::onSceneSettings(const Json& settings) {
    // A setting the scene does not mention keeps the value it already has.
    if (!settings.is_object() || !settings.contains("render")) return;
    const Json& r = settings["render"];
    if (!r.is_object()) {
        Log::error("scene settings: \"render\" must be an object");
        return;
    }
    if (r.contains("shadowDistance")) {
        if (r["shadowDistance"].is_number()) shadowDistance = r["shadowDistance"].get<float>();
        else Log::error("scene settings: render.shadowDistance must be a number");
    }
    if (r.contains("ambient") && !readColor(ambient, r["ambient"]))
        Log::error("scene settings: render.ambient must be a colour");
}

void RenderModule::animate(double dt) {
    float step = static_cast<float>(dt);
    for (ParticleSystem* ps : findAll<ParticleSystem>())
        if (ps->enabled()) ps->simulate(step);
}

void RenderModule::shutdown() { hooks_.clear(); }

void RenderModule::buildDrawList(DrawList& list) {
    Engine& engine = Engine::current();
    list.clear();
    list.setSize(engine.screenWidth(), engine.screenHeight());
    Camera* cam = Camera::main();
    // Without a main camera no renderer is drawn and clearColor is not set here, but the hooks
    // below still run.
    if (cam) {
        list.clearColor = cam->backgroundColor;
        std::vector<Entry>& entries = entries_;
        entries.clear();
        size_t seq = 0;
        for (Renderer* r : findAll<Renderer>()) {
            if (!r->enabled()) continue;
            // Culling looks only at the object's position, not at its bounds. Lines and particles
            // are kept even when that position is in front of the near plane.
            float depth = cam->depthOf(r->transform().position());
            if (!cam->orthographic && depth < cam->nearClipPlane && !dynamic_cast<LineRenderer*>(r) &&
                !dynamic_cast<ParticleSystem*>(r))
                continue;
            if (depth > cam->farClipPlane) continue;
            // The bias is added after both culling tests, so it changes the order only: depth 5
            // with bias 100 sorts as 105 and is drawn before depth 20.
            entries.push_back({depth + r->depthBias, r->sortingOrder, seq++, r});
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.order != b.order) return a.order < b.order;
            // seq is unique, so full ties resolve the same way on each run although std::sort is
            // not stable.
            return a.seq < b.seq;
        });
        RenderContext ctx{list, *cam};
        ctx.ambient = ambient;
        for (Entry& e : entries) e.r->draw(ctx);
    }
    // By id: a hook may add or remove hooks while it paints; those removed are skipped, those added wait.
    hookIds_.clear();
    for (const Hook& h : hooks_) hookIds_.push_back(h.id);
    for (int id : hookIds_) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it == hooks_.end() || !it->fn || !*it->fn) continue;
        list.clearClipsAndAlpha();
        // A hook that adds another may reallocate hooks_, so `it` must not be used once the call
        // begins.
        std::shared_ptr<const DrawHook> fn = it->fn;  // the hook may remove itself while it runs
        (*fn)(list);
    }
    list.clearClipsAndAlpha();
}

float RenderSettings::shadowDistance() {
    auto* m = Engine::current().module<RenderModule>();
    return m ? m->shadowDistance : 0;
}

void RenderSettings::setShadowDistance(float d) {
    if (auto* m = Engine::current().module<RenderModule>()) m->shadowDistance = d;
}

}  // namespace engine
