/*
 * Implements the test components whose lifecycle calls leave "label:step" strings in one shared
 * list. Tests read that list to check the order of calls across objects. Static members defined
 * here, the Solo instance and the broadcast, are shared by every engine in the process.
 */
#include "tests/engine/CoreFixtures.h"

#include "engine/core/Engine.h"

namespace fixtures {

// The list is built on first use and returned by reference, so a test can clear it as well as read
// it.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

engine::Ref<Solo> Solo::Instance;
engine::Broadcast<int> Shout::onShout;

void Probe::describe(engine::ClassBuilder<Probe>& c) {
    c.field("label", &Probe::label)
        .field("spawnOnStart", &Probe::spawnOnStart)
        .field("next", &Probe::next)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("peers", &Probe::peers)
        .field("counter", &Probe::counter)
        .field("speed", &Probe::speed)
        .method("Bump", &Probe::Bump)
        .method("Add", &Probe::Add);
}

void Probe::onStart() {
    events().push_back(label + ":start");
    // The start is noted before the spawn, so entries from the new object come after it.
    if (spawnOnStart) engine::instantiate(spawnOnStart, {0, 0, 0}, {});
}

void Solo::describe(engine::ClassBuilder<Solo>& c) {
    c.field("label", &Solo::label).staticField("Instance", &Solo::Instance);
}

void Solo::onCreate() {
    events().push_back(label + ":create");
    // A second Solo is logged, destroys its object and returns before it can replace Instance.
    if (Instance && Instance.get() != this) {
        engine::destroy(&object());
        return;
    }
    Instance = this;
}

void Listener::describe(engine::ClassBuilder<Listener>& c) {
    c.field("label", &Listener::label).field("heard", &Listener::heard);
}

void registerFixtures() {
    engine::ClassRegistry::add<Probe>("Probe");
    engine::ClassRegistry::add<Solo>("Solo");
    engine::ClassRegistry::add<Listener>("Listener");
}

}  // namespace fixtures
