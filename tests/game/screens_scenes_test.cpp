// The title and the play scenes as shipped: they load, carry their own pieces, and wire the screens.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/FruitManager.h"
#include "game/play/HookManager.h"
#include "game/play/Laser.h"
#include "game/play/MergePushEffect.h"
#include "game/play/MixManager.h"
#include "game/screens/DontDistroy.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/UIManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

namespace {

// Pairs each scene with the folder its piece sprites come from. The number of rows is tied to the
// count of distinct folders expected at the end of the mode test.
const char* kModes[][2] = {{"MuscleScene", "muscle"}, {"DinoScene", "dino"}, {"DogsScene", "dogs"},
                           {"GigaScene", "giga"},     {"TobboScene", "tobbo"}};

// The build list is read before the scene is loaded by name. A failed ASSERT returns from this
// helper only, so the calling test carries on.
void load(TestEngine& eng, const char* scene) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
}

}  // namespace

TEST(ScreensScenes, BuildOrderPutsTitleAndTheFirstThreeModesFirst) {
    TestEngine eng;
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    EXPECT_EQ(eng->scenes().indexOf("ZandelScene"), 1);
    EXPECT_EQ(eng->scenes().indexOf("MuscleScene"), 2);
    EXPECT_EQ(eng->scenes().indexOf("DinoScene"), 3);
    // Only being after the first three is required; the order among these scenes is left open.
    for (const char* s : {"DogsScene", "GigaScene", "TobboScene"}) EXPECT_GT(eng->scenes().indexOf(s), 3) << s;
    // Loads whatever stands at index 0, so the check for MainMenu ties the position to the title
    // and not to a scene name.
    load(eng, eng->scenes().buildList().at(0).c_str());
    EXPECT_NE(engine::findFirst<MainMenu>(), nullptr) << "build index 0 is the title";
}

TEST(ScreensScenes, TitleHasItsPlayButtonAndMusic) {
    TestEngine eng;
    load(eng, "TitleScene");
    // A couple of frames let the scene's objects start before they and the log are looked at.
    eng.frames(2);
    auto* play = engine::findObject("Canvas/PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getComponent<engine::Button>(), nullptr);
    EXPECT_EQ(engine::findAll<DontDistroy>().size(), 1u);
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Error));
}

TEST(ScreensScenes, EveryModeLoadsWithItsOwnPiecesAndWiredScreens) {
    // Declared outside the loop because it collects one folder from each mode, to be compared
    // after the last.
    std::set<std::string> looks;
    for (auto [scene, mode] : kModes) {
        SCOPED_TRACE(scene);
        TestEngine eng;
        load(eng, scene);
        eng.frames(5);
        EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Error));

        FruitManager* fm = FruitManager::Instance.get();
        ASSERT_NE(fm, nullptr);
        ASSERT_EQ(fm->fruitPrefabs.size(), 11u);
        // rfind with position 0 is a starts-with test. The slash belongs to the prefix, so "dino/"
        // does not match a folder whose name merely begins with dino.
        for (auto& t : fm->fruitPrefabs) EXPECT_EQ(t.path.rfind(std::string(mode) + "/", 0), 0u) << t.path;
        // Keeps the part before the first slash, so a path under "dogs/" adds "dogs".
        looks.insert(fm->GetNextFruitSprite().substr(0, fm->GetNextFruitSprite().find('/')));

        auto* ui = engine::findFirst<UIManager>();
        ASSERT_NE(ui, nullptr);
        for (const char* panel : {"menuPanel", "gamePanel", "gameoverPanel", "gameoverFinishPanel", "settingsPanel",
                                  "modesPanel", "skinsPanel", "fadeStart", "mainCamera"}) {
            // The field is found by name through the class info, which gives an untyped address.
            // The cast holds only for fields declared as Ref<SceneObject>, so a name added to the
            // list must be of that type.
            auto* ref = static_cast<engine::Ref<engine::SceneObject>*>(
                ui->classInfo().field(panel)->address(ui->classInfo().self(ui)));
            EXPECT_TRUE(*ref) << panel;
        }
        // The settings sit on an object active from the start, so the push strength is set at once.
        auto* push = engine::findFirst<MergePushEffect>();
        ASSERT_NE(push, nullptr);
        // With nothing stored the slider stands at 0, which corresponds to the lower end of the
        // strength range.
        EXPECT_FLOAT_EQ(push->PushMagnitude(), push->minMaxPushMagnitude.x);
        engine::SceneObject* slider = engine::findObject("Canvas/SettingsPanel/PushSlider");
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->activeInHierarchy()) << "the settings panel starts hidden";
        EXPECT_FLOAT_EQ(slider->getComponent<engine::Slider>()->minValue(), 0.0f);
        EXPECT_FLOAT_EQ(slider->getComponent<engine::Slider>()->maxValue(), 1.0f);

        // Mix counter, preview, hook and aim line.
        ASSERT_TRUE(MixManager::Instance);
        EXPECT_TRUE(MixManager::Instance->rewardMix);
        EXPECT_NE(engine::findFirst<HookManager>(), nullptr);
        auto* laser = engine::findFirst<Laser>(true);
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(engine::findAll<DontDistroy>().size(), 1u);
    }
    // A set drops duplicates, so five entries mean that no two modes draw their next piece from
    // the same folder.
    EXPECT_EQ(looks.size(), 5u) << "each mode has its own pieces";
}

TEST(ScreensScenes, PreviewShowsTheNextPieceOnceTheGameRuns) {
    TestEngine eng;
    load(eng, "DogsScene");
    eng.frames(3);
    engine::SceneObject* canvas = engine::findObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* next = canvas->find("GamePanel/NextBox/Next");
    ASSERT_NE(next, nullptr);
    // The image is compared with the manager's current answer, as the next piece can differ from
    // run to run; the folder check below then ties it to this mode.
    EXPECT_EQ(next->getComponent<engine::Image>()->getSprite().path, FruitManager::Instance->GetNextFruitSprite());
    EXPECT_EQ(next->getComponent<engine::Image>()->getSprite().path.rfind("dogs/", 0), 0u);
}
