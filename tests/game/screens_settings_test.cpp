/*
 * Exercises the settings on a few bare objects and in loaded scenes. The slider and toggle call
 * the SettingsManager, which tells its listeners of a change at once but writes to the store only
 * from half a second after it starts. The fixture subscribes its listener before it builds the
 * controls, so the values sent at startup are recorded too. The later tests cover the reset, in
 * memory and on disk, and read the effects switch's look from the draw list.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/screens/DontDistroy.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/UIManager.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/screens_Support.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// A list without its brackets; callers add them. The order is fixed: the fixture and the reset
// test reach the objects by index, with the prompt at 0 and Settings at 3, so a new object belongs
// at the end.
const char* kSettingsObjects = R"(
  {"name": "Prompt", "active": false},
  {"name": "Slider", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1,
     "onValueChanged": [{"target": "Settings", "method": "SliderValueChangedCallback"}]}]},
  {"name": "Toggle", "components": [{"type": "Toggle",
     "onValueChanged": [{"target": "Settings", "method": "ToggleCallback"}]}]},
  {"name": "Settings", "components": [{"type": "SettingsManager", "resetProgressPrompt": "Prompt",
     "pushMagnitudeSlider": "Slider", "sfxToggle": "Toggle"}]})";

// Keeps every broadcast in order; the tests mostly read the last one, which is the value a
// listener would now hold.
struct Heard {
    std::vector<float> push;
    std::vector<bool> sfx;
};

// A plain struct and not a test fixture, so that a test can fill the store before calling build()
// and a loop can make a new one for each case. The listeners capture this, so the object must not
// be copied or moved after build().
struct SettingsFixture {
    TestEngine eng;
    Heard heard;
    std::vector<engine::SceneObject*> roots;
    engine::SceneObject* listener = nullptr;
    void build() {
        listener = eng.build(R"({"name": "Listener"})")[0];
        SettingsManager::onPushMagnitudeChanged.add(listener, [this](float v) { heard.push.push_back(v); });
        SettingsManager::onSFXValueChanged.add(listener, [this](bool b) { heard.sfx.push_back(b); });
        roots = eng.build(std::string("[") + kSettingsObjects + "]");
    }
    engine::Slider* slider() { return roots[1]->getComponent<engine::Slider>(); }
    engine::Toggle* toggle() { return roots[2]->getComponent<engine::Toggle>(); }
    SettingsManager* settings() { return roots[3]->getComponent<SettingsManager>(); }
};

}  // namespace

TEST(SettingsManagerTest, FirstLaunchBroadcastsDefaultsAndStoresOnlyFromHalfASecond) {
    SettingsFixture f;
    f.build();
    EXPECT_FLOAT_EQ(f.slider()->value(), 0.0f);
    EXPECT_FALSE(f.toggle()->isOn());
    ASSERT_FALSE(f.heard.push.empty());
    EXPECT_FLOAT_EQ(f.heard.push.back(), 0.0f);
    ASSERT_FALSE(f.heard.sfx.empty());
    EXPECT_FALSE(f.heard.sfx.back());

    // The waits add up to 0.3 + 0.25 = 0.55 s, which puts the first change before the 0.5 s limit
    // and the later ones after it.
    f.eng.seconds(0.3);
    f.slider()->setValue(0.4f);
    EXPECT_FLOAT_EQ(f.heard.push.back(), 0.4f) << "heard at once";
    EXPECT_FALSE(f.eng->store().hasKey("lastPushMagnitude")) << "but not stored before 0.5 s";
    EXPECT_FALSE(f.eng->store().hasKey("sfxActiveKey"));

    f.eng.seconds(0.25);
    // Clears earlier output, so the message looked for below can only come from the changes that
    // follow.
    engine::Log::clear();
    // This also brings the slider's 0.4 into the store, which was set too early to be saved by
    // itself.
    f.toggle()->setIsOn(true);
    EXPECT_TRUE(f.heard.sfx.back());
    // Either control stores both values, from the controls as they stand.
    EXPECT_FLOAT_EQ(f.eng->store().getFloat("lastPushMagnitude"), 0.4f);
    EXPECT_EQ(f.eng->store().getInt("sfxActiveKey"), 1);
    EXPECT_TRUE(engine::Log::contains("Sfx value : 1", engine::LogLevel::Info));
    f.slider()->setValue(0.9f);
    EXPECT_FLOAT_EQ(f.eng->store().getFloat("lastPushMagnitude"), 0.9f);
}

TEST(SettingsManagerTest, StoredValuesLoadIntoTheControls) {
    struct Case {
        const char* name;
        bool has;
        int sfx;
        bool on;
    };
    // Only a stored 1 switches the toggle on; 2 loads as off, just like 0 or a missing key.
    for (Case c : {Case{"absent", false, 0, false}, Case{"1", true, 1, true}, Case{"0", true, 0, false},
                   Case{"2", true, 2, false}}) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // The values must be stored before build(), because the controls are checked straight
        // after it.
        f.eng->store().setFloat("lastPushMagnitude", 0.7f);
        if (c.has) f.eng->store().setInt("sfxActiveKey", c.sfx);
        f.build();
        EXPECT_FLOAT_EQ(f.slider()->value(), 0.7f);
        EXPECT_EQ(f.toggle()->isOn(), c.on);
        EXPECT_FLOAT_EQ(f.heard.push.back(), 0.7f);
        EXPECT_EQ(f.heard.sfx.back(), c.on);
        EXPECT_FALSE(f.settings()->CanSave());
        f.eng.seconds(0.52);
        EXPECT_TRUE(f.settings()->CanSave());
        // The row with 2 is the telling one: the toggle reads as off, so writing it back while
        // loading would turn the 2 into 0. The absent row has no number to compare.
        if (c.has) {
            EXPECT_EQ(f.eng->store().getInt("sfxActiveKey"), c.sfx) << "loading stores nothing";
        }
    }
}

TEST(SettingsManagerTest, PromptOpensAndCloses) {
    SettingsFixture f;
    f.build();
    f.settings()->ResetProgressButtonCallback();
    EXPECT_TRUE(f.roots[0]->activeSelf());
    f.settings()->ResetProgressNo();
    EXPECT_FALSE(f.roots[0]->activeSelf());
}

TEST(SettingsManagerTest, ResetWipesEveryKeyOnDiskAndLoadsTheTitle) {
    const char* intKeys[] = {"bestScoreKey", "newBestScoreKey", "LeaderFirst", "orangesKey", "Coins", "mixesKey",
                             "points_progress", "points_completed", "SoundOn", "MusicOn", "MusicsOn", "modesKey",
                             "sfxActiveKey", "RedButton", "SelectedCharacter", "UnlockedCharacters1",
                             "areasRemainingKey", "LastPrefabIndex", "Area1Object0Unlocked", "Area1ObjectActive"};
    TestEngine eng(TestEngineOptions{.assets = screens_test::navAssets()});
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("GigaScene", err)) << err;
    // A key holding 0 still exists, so the empty store expected later demands that keys are
    // removed and not just zeroed.
    for (const char* k : intKeys) eng->store().setInt(k, 0);
    eng->store().setFloat("lastPushMagnitude", 0.3f);
    eng->store().setFloat("Area1RevealPercentage", 0.5f);
    // Puts the keys on disk now, so the later check of the files has something that the reset must
    // remove.
    eng->store().flush();

    // A music player that lives on, muted before the reset.
    eng->store().setInt("MusicsOn", 0);
    // Built after MusicsOn was set to 0, so the player starts muted and the reset has a state to
    // undo.
    auto player = eng.build(R"({"name": "Music", "components": [{"type": "SoundSource"},
                                {"type": "DontDistroy", "sounds": "Music"}]})");
    auto* music = player[0]->getComponent<engine::SoundSource>();
    ASSERT_TRUE(music->mute());

    auto roots = eng.build(std::string("[") + kSettingsObjects + "]");
    // 0.6 s is past the saving limit, so an empty store also shows that the reset leaves no
    // control's value written back.
    eng.seconds(0.6);
    roots[3]->getComponent<SettingsManager>()->ResetProgressYes();
    // On disk at once: a kill now must not bring the progress back.
    engine::KeyValueStore disk(eng.dataDir());
    EXPECT_TRUE(disk.values().empty()) << disk.values().size() << " keys left";
    EXPECT_TRUE(eng->store().values().empty());
    EXPECT_FALSE(music->mute()) << "the kept-alive player follows the reset, as its toggle's on icon does";
    EXPECT_TRUE(DontDistroy::musicsOn);

    // The store was checked before any frame ran; the change to the title scene is given these
    // frames to happen.
    eng.frames(2);
    EXPECT_EQ(engine::Scenes::activeIndex(), 0);
    EXPECT_NE(engine::findObject("Music"), nullptr) << "the player lives on";
}

namespace {

// The colour the draw list leaves at a screen point: the last opaque-enough triangle painted over it.
engine::Color paintedAt(const engine::DrawList& list, engine::Vec2 p) {
    // Twice the signed area of a, b, c; the sign tells on which side of the line from a to b the
    // point c lies. For a = (0,0) and b = (1,0), c = (0,1) gives 1 and c = (0,-1) gives -1.
    auto side = [](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // A point that no triangle covers keeps this transparent black, which does not count as white.
    engine::Color out{0, 0, 0, 0};
    const auto& v = list.vertices();
    for (const engine::DrawItem& item : list.items()) {
        if (item.kind != engine::DrawItem::Kind::Triangles) continue;
        // Takes three vertices at a time: a count of 6 gives two triangles, and one or two left
        // over at the end are ignored.
        for (uint32_t i = item.first; i + 2 < item.first + item.count; i += 3) {
            float d0 = side(v[i].pos, v[i + 1].pos, p), d1 = side(v[i + 1].pos, v[i + 2].pos, p),
                  d2 = side(v[i + 2].pos, v[i].pos, p);
            // Both signs are accepted because triangles may be wound either way. A point exactly
            // on an edge gives 0 and counts as inside.
            bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
            // Later triangles overwrite earlier ones, following the paint order. The first
            // vertex's colour stands for the whole triangle, so the result is exact only for
            // evenly coloured shapes.
            if (inside && v[i].color.a > 0.5f) out = v[i].color;
        }
    }
    return out;
}

}  // namespace

// The effects switch shows one knob: at the right end when on, at the left end when off.
TEST(SettingsScreen, TheEffectsSwitchDrawsOneKnob) {
    TestEngine eng;
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("ZandelScene", err)) << err;
    eng.seconds(2);  // the scene's opening fade is gone
    // The settings panel starts hidden, so it is opened the way its button does before the switch
    // is measured and drawn.
    engine::findObject("Canvas")->getComponent<UIManager>()->SettingsButtonCallback();
    auto* toggle = engine::findObject("Canvas/SettingsPanel/SfxToggle")->getComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    auto centre = [](const char* path) {
        engine::SceneObject* o = engine::findObject(path);
        engine::UiPlacement pl = engine::uiPlacement(*o);
        // The rectangle is converted to screen coordinates because the draw list's vertices are
        // compared with the point in that space.
        engine::UiRect r = pl.canvas->toScreen(pl.canvasRect());
        return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    const engine::Vec2 left = centre("Canvas/SettingsPanel/SfxToggle/KnobOff");
    const engine::Vec2 right = centre("Canvas/SettingsPanel/SfxToggle/Checked/Knob");
    auto isWhite = [&](engine::Color c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; };
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        toggle->setIsOn(on);
        // The frame lets the switch take on its new state before the draw list is built.
        eng.frames(1);
        engine::DrawList list;
        eng->module<engine::RenderModule>()->buildDrawList(list);
        // Both ends are checked in both states, so a knob left drawn at the other end fails as
        // surely as a missing one.
        EXPECT_EQ(isWhite(paintedAt(list, right)), on);
        EXPECT_EQ(isWhite(paintedAt(list, left)), !on);
    }
}
