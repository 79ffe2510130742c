#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Commands.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

// An engine subsystem with hooks at its steps of the frame.
class Module {
public:
    virtual ~Module() = default;
    // Before a scene's objects are created, with the scene file's "settings" object (e.g. "physics2d").
    virtual void onSceneSettings(const Json& settings) { (void)settings; }
    virtual void fixedStep(double dt) { (void)dt; }  // step 3, per physics step
    virtual void input() {}                           // step 4
    virtual void animate(double dt) { (void)dt; }     // step 7, scaled delta
    virtual void endOfFrame() {}                      // step 9, after marked objects are removed
    virtual void shutdown() {}                        // before the world is torn down
};

struct EngineOptions {
    std::filesystem::path assets;  // the assets folder
    std::filesystem::path data;    // where the store lives
    uint64_t seed = 0;
    int width = 540;
    int height = 960;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;

    // The engine components talk to. Exactly one is current at a time (tests make their own).
    static Engine& current();
    static Engine* currentOrNull();

    const EngineOptions& options() const { return options_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Clock& clock() { return clock_; }
    Timers& timers() { return timers_; }
    SequenceScheduler& sequences() { return sequences_; }
    KeyValueStore& store() { return store_; }
    Commands& commands() { return commands_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int w, int h) { width_ = w; height_ = h; }

    // Looked up once per type (absent ones too) until the modules change.
    template <class M>
    M* module() const {
        const std::type_index key(typeid(M));
        if (auto it = moduleCache_.find(key); it != moduleCache_.end()) return static_cast<M*>(it->second);
        M* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<M*>(m.get()))) break;
        moduleCache_.emplace(key, found);
        return found;
    }
    template <class M>
    M& addModule(std::unique_ptr<M> m) {
        M& ref = *m;
        modules_.push_back(std::move(m));
        moduleCache_.clear();
        return ref;
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

    // One frame: steps 1 to 9, then the store's requested write. Rendering (step 10) is the window's or the runner's.
    void frame(double dt);
    // Step 3 on its own (the physics step loop), for tools and benchmarks.
    void physicsSteps();
    void applicationPause(bool paused);
    // The window and the runner stop their loops when quitRequested(); shutdown() writes the store.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    void shutdown();

private:
    EngineOptions options_;
    Engine* previous_ = nullptr;
    Clock clock_;
    Timers timers_;
    SequenceScheduler sequences_;
    KeyValueStore store_;
    Commands commands_;
    World world_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<Module>> modules_;
    mutable std::unordered_map<std::type_index, void*> moduleCache_;  // the type's module as an M*, or null
    int width_ = 540;
    int height_ = 960;
    bool quit_ = false;
    bool shutDown_ = false;
};

// ---- what components call ------------------------------------------------------------------------------------

inline World& world() { return Engine::current().world(); }
inline KeyValueStore& store() { return Engine::current().store(); }

inline SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr) {
    return world().instantiate(t, position, rotation, parent);
}
inline SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr) {
    return world().instantiate(t, parent);
}
inline void destroy(SceneObject* o) { world().destroy(o); }
inline void destroy(Component* c) { world().destroy(c); }
inline void keepAlive(SceneObject* o) { world().keepAlive(o); }
template <class T>
T* findFirst(bool includeInactive = false) {
    return world().findFirst<T>(includeInactive);
}
template <class T>
FoundList<T> findAll(bool includeInactive = false) {
    return world().findAll<T>(includeInactive);
}
inline SceneObject* findObject(std::string_view name) { return world().findObject(name); }

class Scenes {
public:
    static void load(std::string_view name) { Engine::current().scenes().requestLoad(name); }
    static void load(int buildIndex) { Engine::current().scenes().requestLoad(buildIndex); }
    static const std::string& activeName() { return Engine::current().scenes().activeName(); }
    static int activeIndex() { return Engine::current().scenes().activeIndex(); }
};

class Screen {
public:
    static int width() { return Engine::current().screenWidth(); }
    static int height() { return Engine::current().screenHeight(); }
};

// Registers every engine component class and installs the engine's modules (physics, animation, ...).
void registerEngineComponents();
void installEngineModules(Engine& engine);

}  // namespace engine
