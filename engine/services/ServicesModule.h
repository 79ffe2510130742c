#pragma once
#include "engine/core/Object.h"
#include "engine/input/InputModule.h"
#include "engine/render/DrawList.h"
#include "engine/services/AdService.h"
#include "engine/services/LocalAdService.h"

namespace engine {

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

    // Analytics starts in this run; the analytics session opens with the first.
    int analyticsStarts = 0;

    // The object that takes every pointer hit while a video shows; absent otherwise.
    SceneObject* shield() const { return shield_.get(); }

private:
    void raiseShield();
    void lowerShield();

    // The pointer while the video holds it: a press and release on the close button close the video early.
    void videoPointer(const InputModule::Event& e);

    Engine& engine_;
    LocalAdService ads_;
    bool closePressed_ = false;
    bool closeTapped_ = false;
    int drawHook_ = 0;
    Ref<SceneObject> shield_;
};

// A clear full-screen object above every canvas that takes every pointer hit (kept alive until destroyed); null
// when the UI is not part of the build.
SceneObject* createInputShield(Engine& engine, const char* name);

// Paints the video stand-in over the whole frame while it shows (AdOverlay.cpp).
void drawAdOverlay(DrawList& list, const LocalAdService& ads);
// Where the stand-in's close button sits on a screen of w x h pixels.
Rect adCloseButton(float w, float h);

}  // namespace engine
