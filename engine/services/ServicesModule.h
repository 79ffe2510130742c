#pragma once
#include "engine/core/Object.h"
#include "engine/services/AdService.h"
#include "engine/services/LocalAdService.h"

namespace engine {

class DrawList;

// The platform services of the desktop build. For now: the local rewarded-video stand-in, its settings, its
// full-screen overlay and the runner's `ads` command.
class ServicesModule : public AdServiceHost {
public:
    explicit ServicesModule(Engine& engine);

    AdService& ads() override { return ads_; }
    LocalAdService& localAds() { return ads_; }

    void onSceneSettings(const Json& settings) override;
    void input() override;
    void shutdown() override;

    // The object that takes every pointer hit while a video shows; absent otherwise.
    SceneObject* shield() const { return shield_.get(); }

private:
    void raiseShield();
    void lowerShield();

    Engine& engine_;
    LocalAdService ads_;
    int drawHook_ = 0;
    Ref<SceneObject> shield_;
};

// Paints the video stand-in over the whole frame while it shows (AdOverlay.cpp).
void drawAdOverlay(DrawList& list, const LocalAdService& ads);

}  // namespace engine
