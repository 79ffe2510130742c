// The world-building scene as shipped: it loads cleanly, carries the kept-alive services and wires its areas.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/achievements/AchievementManager.h"
#include "game/rewards/adsManager.h"
#include "game/world/CoinSpawner.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;

TEST(WorldScene, BuildSceneLoadsAtItsIndexWithItsServicesAndEveryArea) {
    testing_support::TestEngine eng;
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    EXPECT_EQ(eng->scenes().indexOf("BuildScene"), 7);
    // Stored before the scene loads, because the wallet takes its amount from the store; the check
    // for 100 below depends on this order.
    eng->store().setInt("orangesKey", 100);
    ASSERT_TRUE(eng->scenes().loadNow("BuildScene", err)) << err;
    eng.frames(3);
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Error));
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Warning));
    EXPECT_NE(engine::findFirst<AchievementManager>(), nullptr);
    EXPECT_NE(engine::findFirst<adsManager>(), nullptr);
    EXPECT_NE(engine::findFirst<CoinSpawner>(), nullptr);
    EXPECT_EQ(PlayerPointsManager::Instance->currentPoints, 100);
    for (const char* name : {"RevealButton", "OverallProgressBar", "NameOfArea", "BgColor"})
        EXPECT_NE(engine::findObject(name), nullptr) << name;

    PrefabManager& carousel = *PrefabManager::Instance.get();
    // The build badge counts areas with its own default of 3: the carousel's default must agree.
    EXPECT_EQ(carousel.prefabs.size(), 3u);
    // An area's identifier is the first part of its store keys, as in GroveObject0Unlocked. Two
    // areas sharing one would overwrite each other's progress, and insert reports such a repeat
    // through its second value.
    std::set<std::string> ids;
    for (size_t i = 0; i < carousel.prefabs.size(); ++i) {
        SCOPED_TRACE(carousel.prefabs[i].path);
        // Each prefab is built as an extra copy beside the area the carousel already shows. No
        // frame runs before the copy is destroyed again, so it is checked as it was loaded.
        engine::SceneObject* area = engine::instantiate(carousel.prefabs[i], &carousel.object());
        ASSERT_NE(area, nullptr);
        auto* manager = area->getComponent<UnlockableObjectsManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(ids.insert(manager->managerID).second) << "each area stores under its own identifier";
        bool last = i + 1 == carousel.prefabs.size();
        // The comparison works both ways: the last area must be empty, and an earlier area without
        // objects fails as well.
        EXPECT_EQ(manager->unlockableObjects.empty(), last) << "only the coming-soon area has nothing to build";
        for (auto& o : manager->unlockableObjects) {
            EXPECT_NE(o.gameObject.get(), nullptr);
            // A cost of zero or less would make the object free, since the manager then reveals it
            // without charging.
            EXPECT_GT(o.unlockCost, 0);
        }
        engine::destroy(area);
    }
    // Gives the destroyed copies a frame to go. The reveal button must still be usable afterwards
    // for the area that is really shown.
    eng.frames(1);
    EXPECT_TRUE(engine::findObject("Canvas/RevealButton")->getComponent<engine::Button>()->interactable());
}
