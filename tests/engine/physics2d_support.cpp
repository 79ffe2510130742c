/*
 * SetUp registers the probe class before a test loads scene text that names it; note then logs the
 * reports that the tests read back.
 */
#include "tests/engine/physics2d_support.h"

#include "engine/core/SceneObject.h"

namespace physics_test {

void ContactProbe::describe(engine::ClassBuilder<ContactProbe>&) {}

void ContactProbe::note(const std::string& kind, const engine::Contact2D& c) {
    auto* w = engine::Physics2DWorld::get();
    events.push_back({kind, c.object ? c.object->name() : "?", w ? w->stepCount() : 0});
    // Runs last, as react may destroy the object this probe sits on.
    if (react) react(*this, c, kind);
}

void PhysicsTest::SetUp() {
    engine::ClassRegistry::add<ContactProbe>("ContactProbe");
    ASSERT_NE(eng->module<engine::Physics2DWorld>(), nullptr);
}

}  // namespace physics_test
