/*
 * Finds an object by name at start, checks that its material has both gradient colours, and then
 * runs one sequence that blends them to the targets frame by frame. Each failed check logs an
 * error and ends the work before any colour is written.
 */
#include "game/world/ChangeMaterialColors.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {
constexpr const char* kTop = "_TopColor";
constexpr const char* kBottom = "_BottomColor";
}  // namespace

void ChangeMaterialColors::describe(engine::ClassBuilder<ChangeMaterialColors>& c) {
    c.field("objectName", &ChangeMaterialColors::objectName)
        .field("targetTopColor", &ChangeMaterialColors::targetTopColor)
        .field("targetBottomColor", &ChangeMaterialColors::targetBottomColor)
        .field("duration", &ChangeMaterialColors::duration)
        .field("targetMaterial", &ChangeMaterialColors::targetMaterial);
}

void ChangeMaterialColors::onStart() {
    engine::SceneObject* background = engine::findObject(objectName);
    if (!background) {
        engine::Log::error("Object with name " + objectName + " not found.");
        return;
    }
    auto* renderer = background->getComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::error("No Renderer found on object " + objectName);
        return;
    }
    targetMaterial = renderer;
    const engine::Material& m = renderer->material();
    if (!m.hasColor(kTop) || !m.hasColor(kBottom)) {
        engine::Log::error("Material does not have the required TopColor and/or BottomColor properties.");
        return;
    }
    startSequence(ChangeColors());
}

engine::Sequence ChangeMaterialColors::ChangeColors() {
    engine::Material* m = targetMaterial ? &targetMaterial->material() : nullptr;
    if (!m) co_return;
    const engine::Color initialTopColor = m->getColor(kTop), initialBottomColor = m->getColor(kBottom);
    float timeElapsed = 0;
    // With a duration of 0.3 and frames of 0.2 s, this writes t = 0, then about 0.67, and stops at
    // 0.4 elapsed. A duration of 0 or less skips the loop, so the division never sees zero.
    while (timeElapsed < duration) {
        float t = std::clamp(timeElapsed / duration, 0.0f, 1.0f);
        m->setColor(kTop, engine::Color::lerp(initialTopColor, targetTopColor, t));
        m->setColor(kBottom, engine::Color::lerp(initialBottomColor, targetBottomColor, t));
        timeElapsed += engine::Time::delta();
        co_await engine::nextFrame();
        // The renderer may have gone during the wait, so the reference is tested again and the
        // material fetched afresh instead of keeping last frame's pointer.
        if (!targetMaterial) co_return;
        m = &targetMaterial->material();
    }
    // The loop ends without ever writing t = 1, so the exact targets are set here.
    m->setColor(kTop, targetTopColor);
    m->setColor(kBottom, targetBottomColor);
}

}  // namespace game
