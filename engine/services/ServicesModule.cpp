#include "engine/services/ServicesModule.h"

#include "engine/input/InputModule.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/services/LeaderboardModule.h"

namespace engine {

ServicesModule::ServicesModule(Engine& engine) : engine_(engine) {
    if (auto* render = engine.module<RenderModule>())
        drawHook_ = render->addDrawHook(DrawLayer::Overlay, 1000, [this](DrawList& list) { drawAdOverlay(list, ads_); });
    ads_.onShowingChanged = [this](bool showing) {
        if (showing) raiseShield();
        else lowerShield();
        // The game reads the pointer directly too (the claw): nothing reaches it under the video; the video's
        // own close button gets it instead.
        closePressed_ = closeTapped_ = false;
        if (auto* input = engine_.module<InputModule>())
            input->setCaptured(showing, [this](const InputModule::Event& e) { videoPointer(e); });
    };
}

void ServicesModule::videoPointer(const InputModule::Event& e) {
    const Rect button = adCloseButton(static_cast<float>(engine_.screenWidth()),
                                      static_cast<float>(engine_.screenHeight()));
    if (e.kind == InputModule::Event::Kind::Down) closePressed_ = button.contains(e.position);
    if (e.kind == InputModule::Event::Kind::Up) {
        closeTapped_ = closeTapped_ || (closePressed_ && button.contains(e.position));
        closePressed_ = false;
    }
}

namespace {

// Adds a component of a class known only by name (the UI may not be part of this build); null when absent.
Component* addByName(SceneObject& o, const char* className, const Json& fields) {
    const ClassInfo* info = ClassRegistry::find(className);
    if (!info || !info->create) return nullptr;
    Component* c = o.addComponent(info->create());
    ReadContext ctx("ad video shield");
    for (auto it = fields.begin(); it != fields.end(); ++it) info->readField(c, it.key(), it.value(), ctx);
    if (ctx.failed()) Log::error(ctx.errorText());
    return c;
}

}  // namespace

SceneObject* createInputShield(Engine& engine, const char* name) {
    if (!ClassRegistry::find("Canvas") || !ClassRegistry::find("Image")) return nullptr;
    SceneObject* o = engine.world().createObject(name);
    engine.world().keepAlive(o);
    addByName(*o, "Canvas", Json{{"sortOrder", 1 << 30}});
    addByName(*o, "Image", Json{{"color", "#00000000"}, {"hitTest", true}});
    return o;
}

// While a video shows, a clear canvas above every other one takes all pointer hits, so nothing of the game under
// the overlay can be pressed. Pieces are steered by the raw pointer; at time scale 0 they cannot move.
void ServicesModule::raiseShield() {
    if (shield_) return;
    shield_ = createInputShield(engine_, "AdVideoShield");
}

void ServicesModule::lowerShield() {
    if (SceneObject* o = shield_.get()) engine_.world().destroy(o);
    shield_.reset();
}

void ServicesModule::onSceneSettings(const Json& settings) {
    if (settings.is_object())
        if (auto it = settings.find("ads"); it != settings.end()) ads_.applySettings(*it);
}

void ServicesModule::input() {
    // Closed early: the network reports the close and no reward, as a real one does.
    if (closeTapped_) ads_.reportClose();
    closeTapped_ = false;
    ads_.update(engine_.clock().unscaledDelta);
}

void ServicesModule::shutdown() {
    ads_.onShowingChanged = nullptr;
    if (auto* input = engine_.module<InputModule>(); input && input->captured()) input->setCaptured(false);
    if (drawHook_)
        if (auto* render = engine_.module<RenderModule>()) render->removeDrawHook(drawHook_);
    drawHook_ = 0;
}

namespace {

bool adsCommand(CommandContext& c, std::string& error) {
    auto* m = c.engine.module<ServicesModule>();
    if (!m) {
        error = "no ad service installed";
        return false;
    }
    LocalAdService& ads = m->localAds();
    const std::string what = c.args.size() == 1 ? c.args[0] : std::string();
    if (what == "available") ads.setAvailable(true);
    else if (what == "unavailable") ads.setAvailable(false);
    else if (what == "reward") ads.reportReward();
    else if (what == "close") {
        if (!ads.reportClose()) {
            error = "ads close: no video is showing";
            return false;
        }
    } else if (what == "fail") {
        if (!ads.reportFail("failed by the script")) {
            error = "ads fail: no video is showing";
            return false;
        }
    } else {
        error = "usage: ads available|unavailable|reward|fail|close";
        return false;
    }
    return true;
}

}  // namespace

// The game's wrappers talk to the services through their interfaces; the one class here is the open
// leaderboard screen's stand-in object.
void registerServiceComponents() { ClassRegistry::add<LeaderboardScreen>("LeaderboardScreen"); }

void installServices(Engine& engine) {
    engine.addModule(std::make_unique<ServicesModule>(engine));
    engine.commands().add("ads",
                          "ads available|unavailable|reward|fail|close   drive the rewarded-video stand-in "
                          "(reports arrive at the next frame)",
                          adsCommand);
    engine.addModule(std::make_unique<LeaderboardModule>(engine));
    engine.commands().add("leaderboard",
                          "leaderboard show|back   open the leaderboard screen, or leave it as Escape does",
                          leaderboardCommand);
}

}  // namespace engine
