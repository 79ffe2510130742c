/*
 * Checks the sound and music switches and the components that follow them: static flag, stored
 * setting, icon and mute must agree after start and after each press. The small tests build
 * objects from JSON and call the handlers directly, while the scene tests load scenes and count
 * audible sounds. The flags are static and outlive a TestEngine, so a test relies on a newly built
 * component to set them or puts them back itself. Stored values must be written before build,
 * because the components read them as they start.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/play/FruitManager.h"
#include "game/play/MergeManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/AudioOnOff.h"
#include "game/screens/AudioOnOff1.h"
#include "game/screens/DontDistroy.h"
#include "game/screens/SoundOff.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/screens_Support.h"

using namespace game;
using testing_support::TestEngine;
using testing_support::TestEngineOptions;

namespace {

// The tests reach these by position: roots[0] the effect source, [1] the sound button, [2] the
// music button, [3] the switch component. Only Sfx is listed under "sounds", so it is the source
// the sound switch mutes.
const char* kToggles = R"([
  {"name": "Sfx", "components": [{"type": "SoundSource"}]},
  {"name": "SoundButton", "components": [{"type": "Image", "sprite": "ui/sound_on"}, {"type": "Button"}]},
  {"name": "MusicButton", "components": [{"type": "Image", "sprite": "ui/music_on"}, {"type": "Button"}]},
  {"name": "Audio", "components": [{"type": "AudioOnOff", "soundOffImage": "ui/sound_off", "soundButton": "SoundButton",
     "musicOffImage": "ui/music_off", "musicButton": "MusicButton", "sounds": "Sfx"}]}])";

// The object must have an Image; there is no null check.
std::string spriteOf(engine::SceneObject* o) { return o->getComponent<engine::Image>()->getSprite().path; }

// One stored setting and what it must lead to. With has false, nothing is stored and value is
// unused. afterPress is the stored number after one press and also says whether the switch is then
// on.
struct StoredCase {
    const char* name;
    bool has;
    int value;
    bool on;
    int afterPress;
};

// An absent key and 1 mean on, any other number means off. So 2 starts as off, and a press stores
// 1, neither 3 nor 0.
const StoredCase kStored[] = {{"absent", false, 0, true, 0},
                              {"1", true, 1, true, 0},
                              {"0", true, 0, false, 1},
                              {"2", true, 2, false, 1}};

}  // namespace

TEST(AudioOnOffTest, SoundToggleAgainstStoredValues) {
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.name);
        TestEngine eng;
        if (c.has) eng->store().setInt("SoundOn", c.value);
        auto roots = eng.build(kToggles);
        auto* sfx = roots[0]->getComponent<engine::SoundSource>();
        EXPECT_EQ(AudioOnOff::soundOn, c.on);
        EXPECT_EQ(sfx->mute(), !c.on);
        EXPECT_EQ(spriteOf(roots[1]), c.on ? "ui/sound_on" : "ui/sound_off");
        EXPECT_EQ(eng->store().hasKey("SoundOn"), c.has) << "nothing stored before a press";
        roots[3]->getComponent<AudioOnOff>()->SoundButtonClickked();
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(eng->store().getInt("SoundOn", -1), c.afterPress);
        EXPECT_EQ(sfx->mute(), c.afterPress != 1);
        EXPECT_EQ(spriteOf(roots[1]), c.afterPress == 1 ? "ui/sound_on" : "ui/sound_off");
    }
}

TEST(AudioOnOffTest, MusicToggleAgainstStoredValuesWithoutAPlayer) {
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.name);
        TestEngine eng;
        if (c.has) eng->store().setInt("MusicOn", c.value);
        auto roots = eng.build(kToggles);
        EXPECT_EQ(AudioOnOff::musicOn, c.on);
        EXPECT_EQ(spriteOf(roots[2]), c.on ? "ui/music_on" : "ui/music_off");
        EXPECT_FALSE(roots[0]->getComponent<engine::SoundSource>()->mute()) << "music changes no sound here";
        roots[3]->getComponent<AudioOnOff>()->MusicButtonClickked();
        EXPECT_EQ(eng->store().getInt("MusicOn", -1), c.afterPress);
        EXPECT_EQ(AudioOnOff::musicOn, c.afterPress == 1);
        // MusicsOn is written by the DontDistroy player when it hears the switch, and this fixture
        // has none.
        EXPECT_FALSE(eng->store().hasKey("MusicsOn")) << "no player listening";
    }
}

TEST(DontDistroyTest, PlayerFollowsTheMusicToggleAndStoresItsOwnKey) {
    TestEngine eng;
    // Any value but 1 would do, so that the overwrite at the player's start can be seen.
    eng->store().setInt("modesKey", 3);
    auto player = eng.build(R"({"name": "Music", "components": [{"type": "SoundSource"},
                                {"type": "DontDistroy", "sounds": "Music"}]})");
    auto* music = player[0]->getComponent<engine::SoundSource>();
    EXPECT_EQ(eng->store().getInt("modesKey"), 1) << "every start of the player stores the first mode";
    EXPECT_FALSE(music->mute());
    // Built after the player, so the player is already listening when the button is pressed.
    auto roots = eng.build(kToggles);
    auto* toggles = roots[3]->getComponent<AudioOnOff>();
    // MusicOn is absent, which counts as on, so the first press switches off and stores 0.
    toggles->MusicButtonClickked();
    EXPECT_TRUE(music->mute());
    EXPECT_EQ(eng->store().getInt("MusicOn", -1), 0);
    // Two keys carry the same choice: the switch writes MusicOn and the player writes MusicsOn,
    // and both must change with each press.
    EXPECT_EQ(eng->store().getInt("MusicsOn", -1), 0);
    toggles->MusicButtonClickked();
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(eng->store().getInt("MusicsOn", -1), 1);
}

TEST(DontDistroyTest, StartsMutedWhenStoredOff) {
    TestEngine eng;
    eng->store().setInt("MusicsOn", 0);
    auto player = eng.build(R"({"name": "Music", "components": [{"type": "SoundSource"},
                                {"type": "DontDistroy", "sounds": "Music"}]})");
    // Mute and the static flag both come from the stored 0, without any press.
    EXPECT_TRUE(player[0]->getComponent<engine::SoundSource>()->mute());
    EXPECT_FALSE(DontDistroy::musicsOn);
}

TEST(DontDistroyTest, ReloadingItsSceneKeepsOnePlayer) {
    TestEngine eng(TestEngineOptions{
        .assets = screens_test::navAssets(R"({"name": "Music", "components": [{"type": "SoundSource",
            "clip": "music", "loop": true, "playOnStart": true}, {"type": "DontDistroy", "sounds": "Music"}]})")});
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("TitleScene", err)) << err;
    eng.frames(1);
    // Held to prove below that the survivor is the first player itself and not a later one that
    // took its place.
    engine::Ref<DontDistroy> first(engine::findFirst<DontDistroy>());
    auto* books = eng->module<engine::AudioModule>()->books();
    ASSERT_NE(books, nullptr);
    // Covers reloading the current scene, moving to another, and coming back.
    for (const char* s : {"TitleScene", "ZandelScene", "TitleScene"}) {
        engine::Scenes::load(s);
        // Checked after a single frame, when a newcomer that started its music before leaving
        // would make the count 2. The second frame lets the load settle.
        eng.frames(1);
        EXPECT_EQ(books->audibleCount(), 1) << "one music, also in the frame a newcomer arrives in " << s;
        eng.frames(1);
    }
    EXPECT_EQ(engine::findAll<DontDistroy>().size(), 1u);
    EXPECT_EQ(engine::findFirst<DontDistroy>(), first.get());
    EXPECT_TRUE(first->object().getComponent<engine::SoundSource>()->isPlaying());
}

TEST(AudioManagerTest, OneSourcePlaysMergesAndDrops) {
    TestEngine eng;
    auto roots = eng.build(R"([{"name": "Fx", "components": [{"type": "SoundSource"},
        {"type": "AudioManager", "mergeSource": "Fx", "mergeClips": ["merge", "merge2"], "dropSound": "drop"}]}])");
    auto* src = roots[0]->getComponent<engine::SoundSource>();
    FruitManager::onDrop.raise();
    EXPECT_EQ(src->clip().path, "drop");
    EXPECT_TRUE(src->isPlaying());
    std::set<std::string> seen;
    // If both clips are equally likely, forty merges miss one of them with a chance of 2 × 0.5^40,
    // about two in a trillion, so the random choice does not make this test flaky.
    for (int i = 0; i < 40; ++i) {
        MergeManager::onMergeProcessed.raise(FruitType::Doi, {0, 0});
        seen.insert(src->clip().path);
        EXPECT_TRUE(src->isPlaying());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"merge", "merge2"})) << "a random clip per merge, each of them in time";
    FruitManager::onDrop.raise();
    // Drops and merges share one source, so whichever comes last replaces the clip.
    EXPECT_EQ(src->clip().path, "drop") << "a drop cuts the merge sound";
}

TEST(AudioManagerTest, NoClipsOrSourceAreLoggedNotFatal) {
    TestEngine eng;
    auto roots = eng.build(R"({"name": "Fx", "components": [{"type": "AudioManager"}]})");
    auto* am = roots[0]->getComponent<AudioManager>();
    // The component has neither clips nor a source. Both calls must come back, each leaving a
    // warning instead of using a null source.
    am->PlayMergeSound();
    am->PlayDropSound();
    EXPECT_TRUE(engine::Log::contains("no merge clips", engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::contains("mergeSource is not set", engine::LogLevel::Warning));
}

TEST(OlderSwitchesTest, SoundOffFlipsOnlyItsIconAndFlagAudioOnOff1MutesItsMusic) {
    TestEngine eng;
    auto roots = eng.build(R"([
      {"name": "Btn", "components": [{"type": "Image", "sprite": "ui/sound_on"}, {"type": "Button"}]},
      {"name": "Old", "components": [{"type": "SoundOff", "soundOffImage": "ui/sound_off", "button": "Btn"}]},
      {"name": "MusicBtn", "components": [{"type": "Image", "sprite": "ui/music_on"}, {"type": "Button"}]},
      {"name": "Bg", "components": [{"type": "SoundSource"}]},
      {"name": "Old1", "components": [{"type": "AudioOnOff1", "musicOffImage": "ui/music_off", "musicButton": "MusicBtn",
                                       "bgMusic": "Bg"}]}])");
    eng.frames(1);
    // Pressed twice, so both directions of the icon are seen and the sprite it started with must
    // come back.
    roots[1]->getComponent<SoundOff>()->ButtonClickked();
    EXPECT_EQ(spriteOf(roots[0]), "ui/sound_off");
    EXPECT_FALSE(SoundOff::isOn);
    roots[1]->getComponent<SoundOff>()->ButtonClickked();
    EXPECT_EQ(spriteOf(roots[0]), "ui/sound_on");
    // SoundOff stores nothing. This is checked before AudioOnOff1 is pressed, so it speaks for
    // SoundOff alone.
    EXPECT_TRUE(eng->store().values().empty());

    roots[4]->getComponent<AudioOnOff1>()->MusicButtonClickked();
    EXPECT_TRUE(roots[3]->getComponent<engine::SoundSource>()->mute());
    EXPECT_EQ(spriteOf(roots[2]), "ui/music_off");
    EXPECT_TRUE(engine::Log::contains("jdbvdvg", engine::LogLevel::Info));
    EXPECT_EQ(roots[4]->sceneHandle(), 0) << "lives on across loads";
    // Both flags are static, so they go back to on for whichever test runs next in this process.
    SoundOff::isOn = true;
    AudioOnOff1::musicOn = true;
}

// With the sound switched off, no effect is heard in any scene, the title's clicks included; the music plays on.
// Switching sound back on brings every effect back.
TEST(EffectsFollowTheSoundSwitch, ClicksDropsAndMergesInEveryScene) {
    // Uses the default assets and real scenes, unlike the fixtures above, so the button paths
    // below must exist in them.
    TestEngine eng;
    eng->store().setInt("SoundOn", 0);
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    ASSERT_TRUE(eng->scenes().loadNow("TitleScene", err)) << err;
    auto* books = eng->module<engine::AudioModule>()->books();
    ASSERT_NE(books, nullptr);
    // A failed ASSERT here leaves only the lambda, not the test. The click goes through Button
    // itself, so a button that refuses it is reported with its path.
    auto click = [&](const char* path) {
        engine::SceneObject* o = engine::findObject(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->getComponent<engine::Button>()->click()) << path;
    };
    eng.seconds(1.5);
    EXPECT_EQ(books->audibleCount(), 1) << "the music";
    click("Canvas/PlayButton");
    EXPECT_EQ(books->audibleCount(), 1) << "the title's click is silent";
    // Gives the change of scene time to finish before the active scene is checked.
    eng.seconds(2);
    ASSERT_EQ(engine::Scenes::activeName(), "ZandelScene");
    click("Canvas/MenuPanel/SettingsButton");
    // Raised directly, so the sounds are tested without playing out a real drop or merge.
    FruitManager::onDrop.raise();
    MergeManager::onMergeProcessed.raise(FruitType::Doi, engine::Vec2{0, 0});
    // Still 1, the music alone: an effect that ignored the switch would raise the count.
    EXPECT_EQ(books->audibleCount(), 1) << "clicks, drops and merges are silent";

    // The stored 0 started the sound off, so this one press switches it on; the close button after
    // it is the first click expected to be heard.
    click("Canvas/SettingsPanel/SoundButton");
    eng.frames(1);
    click("Canvas/SettingsPanel/CloseButton");
    FruitManager::onDrop.raise();
    // One music, one click and one drop make 3. A lower count means that an effect stayed muted
    // after the switch came back on.
    EXPECT_EQ(books->audibleCount(), 3) << "the music, the click and the drop";
    EXPECT_EQ(eng->store().getInt("SoundOn"), 1);
}
