/*
 * Checks which scene each navigation button leads to and which of them store the mode. The fixture
 * loads the build list, and each test then opens a starting scene, calls a handler directly and
 * runs a frame before it reads the active scene. The frame is needed because the handlers' change
 * of scene is checked only after the engine has advanced.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/screens/Events.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ModesManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/screens_Support.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

struct NavFixture : ::testing::Test {
    TestEngine eng{TestEngineOptions{.assets = screens_test::navAssets(
        R"({"name": "Nav", "components": [{"type": "MainMenu"}, {"type": "ModesManager"}, {"type": "Events"}]})")}};
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    }
    void open(const char* scene) {
        std::string err;
        ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
    }
    // Looks the component up on every call, so no test keeps a pointer into a scene that a load
    // has replaced.
    template <class T>
    T* get() { return engine::findFirst<T>(); }
};

}  // namespace

TEST_F(NavFixture, TitlePlayIsTakenOnlyAfterItsDelayAndNotRemembered) {
    open("TitleScene");
    eng.seconds(1.1);
    get<MainMenu>()->PlayGame();
    // 1.1 + 0.3 = 1.4 s is past the 1.2 s delay, so a remembered press would have changed the
    // scene by now.
    eng.seconds(0.3);
    EXPECT_EQ(engine::Scenes::activeName(), "TitleScene") << "an early press is dropped, not kept";
    get<MainMenu>()->PlayGame();
    eng.frames(1);
    EXPECT_EQ(engine::Scenes::activeName(), "ZandelScene");
}

TEST_F(NavFixture, ModeButtonsLoadTheirSceneAndRememberOnlyTheFirstThree) {
    struct Case {
        void (ModesManager::*handler)();
        const char* scene;
        int stored;
    };
    const Case cases[] = {{&ModesManager::CrocoSceneCallback, "ZandelScene", 1},
                          {&ModesManager::MuscleSceneCallback, "MuscleScene", 2},
                          {&ModesManager::DinoSceneCallback, "DinoScene", 3},
                          {&ModesManager::DogsSceneCallback, "DogsScene", 7},
                          {&ModesManager::GigaSceneCallback, "GigaScene", 7},
                          {&ModesManager::TobboSceneCallback, "TobboScene", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        open("GigaScene");
        // 7 is a marker that no handler stores: finding it afterwards means the handler left the
        // key alone.
        eng->store().setInt("modesKey", 7);
        (get<ModesManager>()->*c.handler)();
        eng.frames(1);
        EXPECT_EQ(engine::Scenes::activeName(), c.scene);
        EXPECT_EQ(eng->store().getInt("modesKey"), c.stored);
    }
}

TEST_F(NavFixture, ReplayAlwaysGoesToTheDefaultMode) {
    open("DinoScene");
    get<Events>()->ReplayGame();
    eng.frames(1);
    EXPECT_EQ(engine::Scenes::activeName(), "ZandelScene");
    EXPECT_EQ(engine::Scenes::activeIndex(), 1);
}
