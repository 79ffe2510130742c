/*
 * Declares components that write "label:step" strings to the list behind events(), so that a test
 * can compare the order of calls across several objects. Solo adds a static reference to the
 * instance in charge, and Listener connects itself to the static broadcast in Shout. Call
 * registerFixtures before building scene data that names these types.
 */
#pragma once
// Small components the engine-core tests use to watch the lifecycle.
#include <string>
#include <vector>

#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"

namespace fixtures {

std::vector<std::string>& events();

class Probe : public engine::Component {
    MD_COMPONENT(Probe)
public:
    std::string label = "probe";
    engine::Template spawnOnStart;
    engine::Template next;  // never spawned; templates may name each other in a cycle
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<Probe>> peers;
    int counter = 0;
    float speed = 0;

    void onCreate() override { events().push_back(label + ":create"); }
    void onEnable() override { events().push_back(label + ":enable"); }
    void onStart() override;
    // Updates are counted and not logged, so running many frames leaves the event list short
    // enough to compare.
    void onUpdate() override { ++updates; }
    void onDisable() override { events().push_back(label + ":disable"); }
    void onDestroy() override { events().push_back(label + ":destroy"); }
    void Bump() { ++counter; events().push_back(label + ":bump"); }
    void Add(int n) { counter += n; }
    int updates = 0;
};

// Keeps the first live one; a newcomer destroys its own object from inside its creation.
class Solo : public engine::Component {
    MD_COMPONENT(Solo)
public:
    static engine::Ref<Solo> Instance;
    std::string label = "solo";
    void onCreate() override;
    void onEnable() override { events().push_back(label + ":enable"); }
    void onStart() override { events().push_back(label + ":start"); }
};

struct Shout {
    static engine::Broadcast<int> onShout;
};

class Listener : public engine::Component {
    MD_COMPONENT(Listener)
public:
    std::string label = "listener";
    std::vector<int> heard;
    // Runs after the value has been recorded and receives the listener itself, which lets a test
    // act in the middle of a broadcast.
    std::function<void(Listener&, int)> react;
    void onCreate() override { Shout::onShout.add(this, &Listener::Heard); }
    // The broadcast is static and outlives the component, so the handler added in onCreate has to
    // be taken out here.
    void onDestroy() override { Shout::onShout.remove(this, &Listener::Heard); }
    void Heard(int v) {
        heard.push_back(v);
        events().push_back(label + ":" + std::to_string(v));
        if (react) react(*this, v);
    }
};

void registerFixtures();

}  // namespace fixtures
