// The fixture settings panel driven through the real runner: clicks and drags by script, and screenshots at the
// phone's half and full resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/engine/TestEngine.h"

using testing_support::runRunner;

namespace {

// Both tests use these arguments, one through runRunner and one in a shell command line, so they
// hold no --script or --data of their own.
std::string panelArgs(const std::string& size) {
    return "--assets " + (testing_support::testDir() / "fixtures" / "ui").string() + " --scene Panel --size " + size;
}

using testing_support::pngSize;

}  // namespace

TEST(UiRunner, ScriptedClicksAndDragsReachTheControls) {
    auto r = runRunner(panelArgs("540x960"), R"(frames 1
click Canvas/Panel/Sfx
frames 1
pointer down 100 310
frames 1
pointer move 180 310
frames 1
pointer up 180 310
frames 1
dump Canvas/Panel/Push:Slider.value Canvas/Panel/Sfx:Toggle.isOn
click Canvas/Panel/Locked
frames 1
click Canvas/Panel/Title
)");
    ASSERT_EQ(r.dumps.size(), 1u) << r.err;
    EXPECT_FALSE(r.dumps[0]["Canvas/Panel/Sfx:Toggle.isOn"].get<bool>());
    // The track runs from 190 to 890 canvas units; the pointer let go at 360.
    EXPECT_NEAR(r.dumps[0]["Canvas/Panel/Push:Slider.value"].get<double>(), 170.0 / 700.0, 1e-3);
    EXPECT_EQ(r.status, 2) << "a label takes no hits: the script stops there";
    EXPECT_NE(r.err.find("script line 13: 'Canvas/Panel/Title' takes no hits"), std::string::npos) << r.err;
}

TEST(UiRunner, ThePanelScreenshotsAtHalfAndFullPhoneSize) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        auto dir = testing_support::makeTempDir("ui-shot");
        auto file = dir / "panel.png";
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        // The script's path and the picture's both lie in a directory made for this size, so the
        // second run cannot pass on the first one's file.
        testing_support::writeFile(dir / "script.txt", "frames 2\nscreenshot " + file.string() + "\n");
        std::string cmd = std::string(MERGEDROP_BINARY) + " --headless --data " +
                          (dir / "data").string() + " " + panelArgs(size) + " --script " +
                          (dir / "script.txt").string() + " >/dev/null 2>&1";
        // Zero means that the shell ran the game and the game itself ended with status 0.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(pngSize(file), std::make_pair(w, h)) << size;
        std::filesystem::remove_all(dir);
    }
}
