#include "engine/core/Engine.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      previous_(currentEngine()),
      store_(options_.data.empty() ? KeyValueStore() : KeyValueStore(options_.data)),
      world_(*this),
      scenes_(*this),
      width_(options_.width),
      height_(options_.height) {
    currentEngine() = this;
    if (!options_.assets.empty() && options_.assets != Assets::root()) Assets::setRoot(options_.assets);
    else Assets::clear();
    Random::seed(options_.seed);
}

Engine::~Engine() {
    shutdown();
    currentEngine() = previous_;
}

Engine& Engine::current() { return *currentEngine(); }
Engine* Engine::currentOrNull() { return currentEngine(); }

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& m : modules_) m->shutdown();
    world_.destroyAll();
    timers_.clear();
    sequences_.clear();
    store_.writeNow();
    modules_.clear();
    moduleCache_.clear();
    // Templates hold engine-built validation state only; a later engine starts from a clean cache.
    Assets::clear();
}

void Engine::physicsSteps() {
    // Steps run while scaled time has accrued; at time scale 0 none runs.
    while (clock_.fixedTime + Clock::kFixedDelta <= clock_.time + 1e-9) {
        clock_.fixedTime += Clock::kFixedDelta;
        clock_.inFixedStep = true;
        for (auto& m : modules_) m->fixedStep(Clock::kFixedDelta);
        clock_.inFixedStep = false;
    }
}

void Engine::frame(double dt) {
    clock_.advance(dt);
    scenes_.processPending();                    // 1
    world_.runStartPass();                       // 2
    physicsSteps();                              // 3
    for (auto& m : modules_) m->input();         // 4
    world_.update();                             // 5
    timers_.runDue(clock_.time);                 // 6
    sequences_.runDue(clock_);
    for (auto& m : modules_) m->animate(clock_.delta);  // 7
    world_.lateUpdate();                         // 8
    sequences_.runEndOfFrame(clock_);            // 9
    world_.removeMarked();
    for (auto& m : modules_) m->endOfFrame();
    store_.writeRequested();  // every flush of this frame in one write
}

void Engine::applicationPause(bool paused) {
    world_.sendApplicationPause(paused);
    if (paused) store_.writeNow();  // the system may end a paused application without a word
}

void registerCoreComponents() {}

}  // namespace engine
