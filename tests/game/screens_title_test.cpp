// The title's falling decoration: real 3D bodies that land, freeze 0.8 s after the first landing, and give the same
// picture every run; and the menu's badges as scene data wires them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics3d/Body3D.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/Button.h"
#include "game/screens/RedButton.h"
#include "game/screens/StopPhisicsStartScene.h"
#include "tests/engine/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Returns void because the ASSERT macros need that. A failed one leaves only this helper, so the
// calling test still runs on after the failure is recorded.
void load(TestEngine& eng, const char* scene) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
}

}  // namespace

TEST(ScreensTitle, DecorationFallsLandsAndFreezesInPlace) {
    TestEngine eng;
    load(eng, "TitleScene");
    // The list is taken once, before any time runs, and the same body pointers are checked at 0.5
    // s and again at 3 s. Bodies must therefore survive the freeze.
    auto bodies = engine::Physics3D::bodies();
    ASSERT_EQ(bodies.size(), 11u) << "one body per tier";
    ASSERT_EQ(engine::findAll<game::StopPhisicsStartScene>().size(), 1u);
    eng.seconds(0.5);
    for (auto* b : bodies) EXPECT_FALSE(b->isKinematic()) << b->object().name() << " falls at first";
    eng.seconds(2.5);
    const engine::SceneObject* ground = engine::findObject("Decoration/Ground");
    ASSERT_NE(ground, nullptr);
    // The object's position is its centre, so half its scaled height gives the upper face: a
    // centre at -4 with scale 1 gives -3.5.
    const float groundTop = ground->transform().position().y + 0.5f * ground->transform().lossyScale().y;
    for (auto* b : bodies) {
        SCOPED_TRACE(b->object().name());
        EXPECT_TRUE(b->isKinematic());
        // Landed on the ground or on another piece: no piece is left hanging high in the air.
        EXPECT_LT(b->object().transform().position().y, groundTop + 3.5f);
        EXPECT_GT(b->object().transform().position().y, groundTop);
    }
    EXPECT_FALSE(engine::Log::contains("", engine::LogLevel::Error));
}

TEST(ScreensTitle, SameSeedSamePicture) {
    const std::string script = "seconds 3\ndump objects\nquit\n";
    auto a = testing_support::runRunner("--scene TitleScene --seed 5 --size 540x960", script);
    auto b = testing_support::runRunner("--scene TitleScene --seed 5 --size 540x960", script);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(a.dumps.size(), 1u);
    ASSERT_EQ(b.dumps.size(), 1u);
    int pieces = 0;
    // The prefix test at position 0 counts children of Decoration but not the Decoration object
    // itself, whose path has no slash after the name.
    for (auto& o : a.dumps[0]["objects"])
        if (o["path"].get<std::string>().rfind("Decoration/", 0) == 0) ++pieces;
    EXPECT_EQ(pieces, 12);  // the ground and eleven pieces
    // Compares the whole dumped array, so the order of the objects and each dumped value must
    // match, not just the positions.
    EXPECT_EQ(a.dumps[0]["objects"], b.dumps[0]["objects"]);
}

TEST(ScreensTitle, MenuBadgesSitOnTheirButtonsAndTheModesButtonDismissesItsOwn) {
    TestEngine eng;
    // Stored before the scene loads, so components that read the key as they start already find
    // 12.
    eng->store().setInt("orangesKey", 12);
    load(eng, "ZandelScene");
    eng.frames(3);
    engine::SceneObject* modes = engine::findObject("Canvas/MenuPanel/ModesButton/Badge");
    engine::SceneObject* build = engine::findObject("Canvas/MenuPanel/BuildButton/Badge");
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(modes->activeSelf());
    EXPECT_TRUE(build->activeSelf());
    auto* button = engine::findObject("Canvas/MenuPanel/ModesButton")->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(modes->activeSelf());
    // The click must leave its mark in the store as well as hide the badge; the 0 default shows up
    // if nothing was written.
    EXPECT_EQ(eng->store().getInt("RedButton", 0), 2);
}
