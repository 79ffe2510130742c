/*
 * Registers the test components under the names scene JSON uses, so registerFakes must run before
 * such a scene is built.
 */
#include "tests/game/play_TestSupport.h"

namespace play_test {

void FakeAchievements::describe(engine::ClassBuilder<FakeAchievements>& c) {
    c.base<game::AchievementManager>();
}

void UpdateHook::describe(engine::ClassBuilder<UpdateHook>&) {}

void registerFakes() {
    engine::ClassRegistry::add<FakeAchievements>("PlayTestFakeAchievements");
    engine::ClassRegistry::add<UpdateHook>("PlayTestUpdateHook");
}

}  // namespace play_test
