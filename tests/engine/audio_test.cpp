// Sounds made from data, sound sources and the silent mixer's books.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Assets.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Builds a clip from inline JSON under fixed file and asset names. The result is null when the
// data is refused, and the reasons go to errors if the caller passes it.
std::shared_ptr<SoundClip> synth(const std::string& json, std::string* errors = nullptr) {
    ReadContext ctx("test.json");
    auto clip = SoundClip::fromJson(Json::parse(json), ctx, "test");
    if (errors) *errors = ctx.errorText();
    return clip;
}

}  // namespace

TEST(AudioClip, DataBecomesSamples) {
    // The lengths follow from the data. The second voice starts at 0.2 s and lasts 0.1 s, which
    // gives 0.3 s. The tune has 1 + 1 + 2 = 4 beats, and at 120 beats per minute each takes half a
    // second, which gives 2 s.
    struct Case {
        const char* what;
        const char* json;
        double seconds;
    } cases[] = {
        {"one voice at the top level", R"({"wave": "sine", "pitch": 440, "duration": 0.25})", 0.25},
        {"voices end where the last one does",
         R"({"voices": [{"pitch": "A4", "duration": 0.1}, {"wave": "noise", "start": 0.2, "duration": 0.1}]})", 0.3},
        {"a tune lasts its beats, rests included", R"({"tunes": [{"bpm": 120, "notes": ["C5:1", "-:1", "E5:2"]}]})", 2.0},
        {"an explicit length pads", R"({"length": 1, "pitch": 300, "pitchEnd": 600, "duration": 0.2})", 1.0},
    };
    for (auto& c : cases) {
        std::string errors;
        auto clip = synth(c.json, &errors);
        ASSERT_TRUE(clip) << c.what << ": " << errors;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3) << c.what;
        EXPECT_GT(clip->peak(), 0.05f) << c.what << " is audible";
        EXPECT_LE(clip->peak(), 1.0f) << c.what << " does not clip";
    }
    auto pcm = synth(R"({"pitch": 440, "duration": 0.1})")->toPcm16(2);
    // A tenth of a second at 44100 samples per second is 4410 frames, each with one value for the
    // left and one for the right.
    EXPECT_EQ(pcm.size(), 2u * 4410u);
    // The channels are interleaved, so 100 and 101 are the two sides of frame 50.
    EXPECT_EQ(pcm[100], pcm[101]) << "mono copied to both sides";
}

TEST(AudioClip, BadDataNamesTheField) {
    // Each error is matched by a fragment that includes the path to the field, such as
    // tunes[0]/notes[1], so that a mistake in a long file can be located.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"wave": "buzz", "pitch": 440})", "wave"},
        {R"({"pitch": "H4"})", "pitch: not a note name"},
        {R"({"pitch": 440, "duration": 500})", "duration: out of range"},
        {R"({"pitch": 440, "colour": 1})", "colour: unknown field"},
        {R"({"tunes": [{"notes": ["C5:1", "C5:zero"]}]})", "tunes[0]/notes[1]"},
        {R"({"volume": 0.5})", "needs \"voices\""},
        {R"({"voices": [{"pitch": 440, "partials": []}]})", "voices[0]/partials"},
    };
    for (auto& c : cases) {
        std::string errors;
        EXPECT_FALSE(synth(c.json, &errors)) << c.json;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.json << " -> " << errors;
        EXPECT_NE(errors.find("test.json"), std::string::npos) << errors;
    }
}

TEST(AudioClip, NoteNames) {
    // Frequencies are tuned to A4 = 440 Hz, with a factor of 2^(1/12) per semitone. C5 lies three
    // semitones higher, at 523.2511. A#4 and Bb4 are two spellings of one pitch, and C-1 shows
    // that negative octaves are read.
    struct Case {
        const char* name;
        double hz;  // 0: not a note
    } cases[] = {{"A4", 440}, {"C5", 523.2511}, {"A#4", 466.1638}, {"Bb4", 466.1638}, {"C-1", 8.1758},
                 {"H4", 0}, {"A", 0}, {"A10", 0}, {"", 0}};
    for (auto& c : cases) {
        double hz = 0;
        // The return value tells whether the name is a note; the frequency is compared only when
        // it is.
        EXPECT_EQ(noteFrequency(c.name, hz), c.hz > 0) << c.name;
        if (c.hz > 0) {
            EXPECT_NEAR(hz, c.hz, 1e-3) << c.name;
        }
    }
}

TEST(AudioClip, TheGamesSoundsLoadAndSitAtSensibleLevels) {
    struct Case {
        const char* path;
        double minSeconds, maxSeconds;
    } cases[] = {{"merge", 0.05, 0.3}, {"merge2", 0.05, 0.3}, {"drop", 0.02, 0.1}, {"click", 0.02, 0.1},
                 {"complete", 0.3, 1.5}, {"music", 10, 40}};
    // No engine is created in this test, so the asset root has to be set by hand before loading.
    Assets::setRoot(testing_support::repoAssets());
    for (auto& c : cases) {
        ReadContext ctx("test");
        auto clip = Assets::load<SoundClip>(c.path, ctx);
        ASSERT_TRUE(clip) << ctx.errorText();
        EXPECT_GE(clip->length(), c.minSeconds) << c.path;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.path;
        // The two peak limits catch a sound that is nearly inaudible as well as one that leaves no
        // room for others in the mix.
        EXPECT_GT(clip->peak(), 0.2f) << c.path;
        EXPECT_LT(clip->peak(), 0.95f) << c.path << " leaves headroom";
        // Starts and ends at rest, so neither the start nor a loop's seam clicks.
        EXPECT_LT(std::fabs(clip->samples().front()), 0.02f) << c.path;
        EXPECT_LT(std::fabs(clip->samples().back()), 0.02f) << c.path;
    }
}

namespace {

// Each test gets its own engine with a looping source, a one-shot source and an inactive source
// that would play on start. The raw pointers belong to the engine's world and are valid only while
// their objects live.
class AudioSources : public ::testing::Test {
protected:
    void SetUp() override {
        roots = eng.build(R"([
          {"name": "Music", "components": [{"type": "SoundSource", "clip": "music", "loop": true}]},
          {"name": "Fx", "components": [{"type": "SoundSource", "clip": "drop"}]},
          {"name": "Menu", "active": false, "components": [{"type": "SoundSource", "clip": "click",
                                                            "playOnStart": true}]}])");
        music = eng->world().findObject("Music")->getComponent<SoundSource>();
        fx = eng->world().findObject("Fx")->getComponent<SoundSource>();
        books = eng->module<AudioModule>()->books();
        // A fatal failure in SetUp skips the test body, so the tests can use books without
        // checking it again.
        ASSERT_NE(books, nullptr);
    }
    TestEngine eng;
    // Kept in the order of the JSON, so roots[2] is the inactive Menu object.
    std::vector<SceneObject*> roots;
    SoundSource* music = nullptr;
    SoundSource* fx = nullptr;
    SilentAudio* books = nullptr;
};

}  // namespace

TEST_F(AudioSources, PauseResumeMuteAndStopKeepTheirMeaning) {
    // The steps form one sequence on the same source, each starting from the state the previous
    // one left, so their order matters. A paused or muted source keeps its voice in the books but
    // is not counted as audible; stopping removes the voice.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
        int voices;   // in the mixer's books
        int audible;  // of them, heard
    } steps[] = {
        {"a source that never played stays silent on resume", [&] { music->resume(); }, false, 0, 0},
        {"pausing it changes nothing", [&] { music->pause(); }, false, 0, 0},
        {"play", [&] { music->play(); }, true, 1, 1},
        {"pause holds it", [&] { music->pause(); }, false, 1, 0},
        {"a second pause is harmless", [&] { music->pause(); }, false, 1, 0},
        {"resume carries on", [&] { music->resume(); }, true, 1, 1},
        {"mute silences without stopping", [&] { music->setMute(true); }, true, 1, 0},
        {"a muted source can pause and resume", [&] { music->pause(); music->resume(); }, true, 1, 0},
        {"unmute", [&] { music->setMute(false); }, true, 1, 1},
        {"stop", [&] { music->stop(); }, false, 0, 0},
        {"a stopped source stays silent on resume", [&] { music->resume(); }, false, 0, 0},
    };
    for (auto& s : steps) {
        s.act();
        // A frame runs after each act, so the state is checked after the engine has updated and
        // not just after the call.
        eng.frames(1);
        EXPECT_EQ(music->isPlaying(), s.playing) << s.what;
        EXPECT_EQ(books->voices().size(), static_cast<size_t>(s.voices)) << s.what;
        EXPECT_EQ(books->audibleCount(), s.audible) << s.what;
    }
}

TEST_F(AudioSources, PositionAdvancesOnRealTimeOnlyWhileNotPaused) {
    music->play();
    eng.seconds(0.5);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s.
    EXPECT_NEAR(music->time(), 0.5, 0.02);
    music->pause();
    eng.seconds(1);
    EXPECT_NEAR(music->time(), 0.5, 0.02) << "paused: held where it was";
    // With the game's time stopped, half a second of real time must still move the position from
    // 0.5 to 1.0.
    Time::setScale(0);
    music->resume();
    eng.seconds(0.5);
    EXPECT_NEAR(music->time(), 1.0, 0.02) << "sound does not follow the game's time scale";
    Time::setScale(1);
    // The source is still playing at this point, so this checks that play() rewinds instead of
    // carrying on.
    music->play();
    EXPECT_EQ(music->time(), 0) << "play starts over";
}

TEST_F(AudioSources, OneShotsEndLoopsGoRound) {
    fx->play();
    music->play();
    // The extra 0.05 s is three frames, enough for the end to be noticed.
    eng.seconds(fx->clip()->length() + 0.05);
    EXPECT_FALSE(fx->isPlaying()) << "a one-shot ends by itself";
    EXPECT_TRUE(music->isPlaying());
    eng.seconds(music->clip()->length());
    EXPECT_TRUE(music->isPlaying()) << "a loop goes round";
    // After one full length the loop is only the effect's length plus the 0.05 s into its next
    // round. The effect is held to 0.1 s at most by the level test, so the position stays below
    // 0.2 even with a frame of overshoot per wait.
    EXPECT_LT(music->time(), 0.2);
}

TEST_F(AudioSources, AClipChangeCutsWhatPlaysAndPlayRestartsIt) {
    fx->play();
    eng.seconds(0.02);
    // The asset reference is filled in by hand, with both the path and the loaded clip, as setClip
    // takes the pair.
    Asset<SoundClip> merge;
    ReadContext ctx("test");
    merge.path = "merge";
    merge.ptr = Assets::load<SoundClip>("merge", ctx);
    fx->setClip(merge);
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(books->voices().size(), 1u) << "one voice per source: a new effect cuts the old";
}

TEST_F(AudioSources, FindingAllSourcesOnActiveObjectsAndPausingThem) {
    music->play();
    fx->play();
    auto all = findAll<SoundSource>();
    ASSERT_EQ(all.size(), 2u) << "the inactive menu's source is not found";
    // The raw pointers in all would dangle once an object is destroyed. A Ref tests false instead,
    // so the loops below can skip the source that is gone.
    std::vector<Ref<SoundSource>> listed(all.begin(), all.end());
    destroy(&fx->object());
    eng.frames(1);
    for (auto& s : listed)
        if (s) s->pause();
    EXPECT_FALSE(music->isPlaying());
    for (auto& s : listed)
        if (s) s->resume();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSources, PlayOnStartPlaysWhenTheObjectBecomesActiveAndDeactivatingStops) {
    ASSERT_EQ(roots.size(), 3u);
    SceneObject* menu = roots[2];
    auto* click = menu->getComponent<SoundSource>();
    EXPECT_FALSE(click->isPlaying());
    menu->setActive(true);
    // Checked without running a frame: activation starts the sound and deactivation ends it within
    // the call itself.
    EXPECT_TRUE(click->isPlaying());
    menu->setActive(false);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(books->voices().empty());
}

TEST_F(AudioSources, SilentAudioNeverMixesAndAnAssetIsMixedOncePerProcess) {
    // The count covers the whole process and other tests may have added to it, so only differences
    // are compared.
    long before = SoundClip::mixCount();
    fx->play();
    music->play();
    eng.seconds(fx->clip()->length() + 0.05);
    EXPECT_EQ(SoundClip::mixCount(), before) << "the silent books need only the length";
    EXPECT_FALSE(fx->clip()->isMixed());

    // Two loads of the same asset data (a second engine in this process) share one mix.
    ReadContext ctx("test");
    auto a = SoundClip::fromJson(Json::parse(R"({"pitch": 330, "duration": 0.05})"), ctx, "shared-test-clip");
    auto b = SoundClip::fromJson(Json::parse(R"({"pitch": 330, "duration": 0.05})"), ctx, "shared-test-clip");
    ASSERT_TRUE(a && b) << ctx.errorText();
    // Taken after both clips are loaded, because loading does not mix. The first samples() call
    // mixes and the second reuses the result, which adds exactly one.
    before = SoundClip::mixCount();
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_EQ(SoundClip::mixCount(), before + 1);
    // The path is the same but the pitch differs, so sharing has to depend on the data and not on
    // the path alone.
    auto other = SoundClip::fromJson(Json::parse(R"({"pitch": 660, "duration": 0.05})"), ctx, "shared-test-clip");
    EXPECT_NE(other->samples(), a->samples()) << "changed data under the same path is mixed afresh";
}

// A channel's mute silences its sources, playing and to come, and no other channel; a source's own mute still
// holds when the channel is freed.
TEST_F(AudioSources, ChannelMuteSilencesItsSourcesOnly) {
    // Only the music source is given a channel. The effect and the menu click keep the default,
    // which has to be Effects for the counts below to hold.
    music->channel = SoundChannel::Music;
    music->play();
    fx->play();
    EXPECT_EQ(books->audibleCount(), 2);
    SoundSource::setChannelMuted(SoundChannel::Effects, true);
    EXPECT_EQ(books->audibleCount(), 1) << "the playing effect is silenced";
    fx->play();
    roots[2]->setActive(true);
    // Three sources are playing by now, but the effect and the click are both on the muted
    // channel, so only the music is heard.
    EXPECT_EQ(books->audibleCount(), 1) << "and so are the effects started after";
    EXPECT_TRUE(music->isPlaying());
    // Set while the channel is still muted, to show that the two mutes are kept separately:
    // freeing the channel must not lift this one.
    fx->setMute(true);
    SoundSource::setChannelMuted(SoundChannel::Effects, false);
    // Music and click make two. No frames run in this test, so the short click cannot have ended
    // in the meantime.
    EXPECT_EQ(books->audibleCount(), 2) << "the menu click sounds again; the muted effect stays silent";
    EXPECT_FALSE(SoundSource::channelMuted(SoundChannel::Effects));
}
