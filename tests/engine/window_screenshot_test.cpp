#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/Viewport.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using engine::sdl::Image;
using testing_support::TestEngine;

namespace {

std::filesystem::path fixtureAssets() { return testing_support::testDir() / "fixtures/render"; }

struct Rgb {
    int r, g, b;
};
Rgb at(const Image& img, int x, int y) {
    uint32_t p = img.pixel(x, y);
    return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
}
bool near(Rgb a, Rgb b, int tol) { return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol; }
std::string str(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The fixture scene after a few frames, rendered offscreen.
Image shoot(TestEngine& t) {
    std::string err;
    EXPECT_TRUE(t->scenes().loadBuildList(err)) << err;
    EXPECT_TRUE(t->scenes().loadNow("Fixture", err)) << err;
    t.frames(3);
    sdl::WindowOptions o;
    EXPECT_TRUE(sdl::openFonts(o, err)) << err;
    Image img;
    EXPECT_TRUE(sdl::renderFrame(t.get(), img, err)) << err;
    return img;
}

}  // namespace

TEST(WindowScreenshot, FixtureSceneHasItsColoursInPlace) {
    TestEngine t({.assets = fixtureAssets()});
    Image img = shoot(t);
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // Camera at z = -10 with a 60 degree view: 83.14 pixels per unit on the play field, origin at (270, 480).
    struct Probe {
        const char* what;
        int x, y;
        Rgb colour;
    };
    for (const Probe& p : {Probe{"ball fill", 145, 314, {0xe0, 0x40, 0x30}},
                           Probe{"ball outline", 145, 314 - 80, {0x60, 0x20, 0x10}},
                           Probe{"card fill", 328, 272, {0x40, 0xc0, 0x60}},
                           Probe{"star on the card", 395, 314, {0xff, 0xf3, 0xa0}},
                           Probe{"aim line", 270, 521, {0xff, 0xd0, 0x20}},
                           Probe{"still particles", 270, 771, {0xe0, 0x20, 0xe0}},
                           Probe{"backdrop bottom", 10, 950, {0x20, 0x30, 0x40}}}) {
        Rgb c = at(img, p.x, p.y);
        EXPECT_TRUE(near(c, p.colour, 10)) << p.what << ": got " << str(c) << ", want " << str(p.colour);
    }
    // The backdrop's gradient is lighter at the top than at the bottom.
    EXPECT_GT(at(img, 10, 10).b, at(img, 10, 950).b + 10);
    // The label: bright letter pixels around its centre, and none of the red or green of the sprites.
    int bright = 0;
    for (int y = 620; y < 672; ++y)
        for (int x = 170; x < 370; ++x) {
            Rgb c = at(img, x, y);
            if (c.r > 220 && c.g > 220 && c.b > 220) ++bright;
        }
    EXPECT_GT(bright, 400);
    // The lit crate is brown on every face it shows.
    Rgb crate = at(img, 104, 771);
    EXPECT_GT(crate.r, crate.b + 30) << str(crate);
    // Edges are feathered: between the ball's outline and the backdrop there are in-between shades.
    bool soft = false;
    for (int x = 145 + 80; x < 145 + 90 && !soft; ++x) {
        Rgb c = at(img, x, 314);
        soft = c.r > 0x30 && c.r < 0x58;
    }
    EXPECT_TRUE(soft);
}

TEST(WindowScreenshot, PngRoundTripsAndStaysSmall) {
    TestEngine t({.assets = fixtureAssets()});
    Image img = shoot(t);
    std::vector<uint8_t> png = sdl::encodePng(img);
    EXPECT_LT(png.size(), 300u * 1024u);  // flat colours pack well
    Image back;
    std::string err;
    ASSERT_TRUE(sdl::decodePng(png, back, err)) << err;
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_TRUE(back.rgba == img.rgba);
    png[png.size() / 2] ^= 0x55;  // damage: the chunk check catches it
    EXPECT_FALSE(sdl::decodePng(png, back, err));
}

TEST(WindowScreenshot, RunnerCommandWritesAPng) {
    auto dir = testing_support::makeTempDir("shot");
    auto file = dir / "frame.png";
    auto r = testing_support::runRunner("--assets " + fixtureAssets().string() + " --scene Fixture",
                                        "frames 2\nscreenshot " + file.string() + "\nscreenshot\n");
    EXPECT_NE(r.status, 0);  // the second line lacks its file: an error naming the line
    EXPECT_NE(r.err.find("screenshot FILE.png"), std::string::npos) << r.err;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Image img;
    std::string err;
    ASSERT_TRUE(sdl::decodePng(bytes, img, err)) << err;
    EXPECT_EQ(img.width, 540);
}

TEST(WindowScreenshot, MissingFontIsAClearErrorAndKeepsTheOldOne) {
    sdl::WindowOptions o;
    std::string err;
    ASSERT_TRUE(sdl::openFonts(o, err)) << err;
    o.fontPath = "/nowhere/NoSuchFont.ttf";
    EXPECT_FALSE(sdl::openFonts(o, err));
    EXPECT_NE(err.find("font not found: /nowhere/NoSuchFont.ttf"), std::string::npos) << err;
    TestEngine t({.assets = fixtureAssets()});
    Image img = shoot(t);  // still renders with the fonts opened before
    EXPECT_EQ(img.width, 540);
}

TEST(WindowScreenshot, ViewportLetterboxesAndMapsPointerBack) {
    struct Case {
        int outW, outH;
        float scale, offsetX, offsetY;
    };
    for (const Case& c : {Case{540, 960, 1, 0, 0}, Case{1080, 1920, 2, 0, 0}, Case{1000, 1000, 1000 / 960.0f, 218, 0},
                          Case{540, 1200, 1, 0, 120}}) {
        auto vp = sdl::Viewport::fit(540, 960, c.outW, c.outH);
        EXPECT_FLOAT_EQ(vp.scale, c.scale) << c.outW << "x" << c.outH;
        EXPECT_FLOAT_EQ(vp.offsetX, c.offsetX) << c.outW << "x" << c.outH;
        EXPECT_FLOAT_EQ(vp.offsetY, c.offsetY) << c.outW << "x" << c.outH;
        Vec2 corner = vp.toLogical({vp.offsetX + 540 * vp.scale, vp.offsetY + 960 * vp.scale});
        EXPECT_NEAR(corner.x, 540, 1e-3);
        EXPECT_NEAR(corner.y, 960, 1e-3);
    }
}

TEST(WindowScreenshot, WindowRunsAFixedNumberOfFramesUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = testing_support::makeTempDir("window");
    // The display libraries keep a few bytes (the session bus) to the end; that is not ours to free.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + std::string(MERGEDROP_BINARY) + " --frames 30 --assets " +
                      fixtureAssets().string() + " --scene Fixture --data " + (dir / "data").string() + " >" +
                      (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream log(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("renderer"), std::string::npos) << text;  // it opened a window, not the runner
}
