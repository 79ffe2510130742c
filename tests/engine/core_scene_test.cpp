// Scene files: loading, validation errors naming file and path, failed loads, the build list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Material.h"
#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using fixtures::events;
using fixtures::Probe;
using testing_support::TestEngine;

namespace {

// Checks how scenes, templates and material names are read, and that bad data ends in an error
// naming the file and the place inside it. Tests go through three entries of the scene manager:
// check, which reports problems as text; loadNow, which switches scenes within the call; and
// requestLoad, which waits for the next frame. These look scenes up in the build list, so SetUp
// loads that first and stops the test if it cannot. Later tests call the reading functions
// directly with hand-made JSON or temporary folders.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::registerFixtures();
        events().clear();
        fixtures::Solo::Instance = nullptr;
        std::string err;
        ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    }
    TestEngine eng{[] {
        testing_support::TestEngineOptions o;
        o.assets = testing_support::testDir() / "fixtures" / "core";
        o.modules = false;
        return o;
    }()};
};

}  // namespace

TEST_F(SceneFiles, LoadsByNameAndIndexWithReferencesResolved) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadNow("First", err)) << err;
    EXPECT_EQ(eng->scenes().activeName(), "First");
    EXPECT_EQ(eng->scenes().activeIndex(), 0);
    // A's reference is stored as a path in the file. After the load it must be the same object
    // that a lookup by that path finds.
    Probe* a = findObject("A")->getComponent<Probe>();
    EXPECT_EQ(a->other.get(), findObject("B/Child"));
    EXPECT_FLOAT_EQ(findObject("B/Child")->transform().position().y, 2);
    eng->scenes().requestLoad(1);
    EXPECT_EQ(eng->scenes().activeName(), "First") << "a load asked for now happens at the next frame";
    eng.frames(1);
    EXPECT_EQ(eng->scenes().activeName(), "Second");
    // A belongs to First, so the switch to Second has to have removed it.
    EXPECT_EQ(findObject("A"), nullptr);
}

// A single check gathers the problems of the whole file, so all four fragments are searched for in
// the same text. A place is written as list index plus name in brackets, for example
// objects[1](Bad)/components[0](Probe)/counter.
TEST_F(SceneFiles, ErrorsNameTheFileAndThePathInsideIt) {
    std::string err;
    EXPECT_FALSE(eng->scenes().check("Broken", err));
    struct Case {
        const char* fragment;
    } cases[] = {
        {"Broken.json: objects[1](Bad)/components[0](Probe)/counter: expected int"},
        {"objects[1](Bad)/components[0](Probe)/nosuch: unknown field on Probe"},
        {"objects[1](Bad)/components[1](NoSuchType): unknown component type 'NoSuchType'"},
        {"components[2](Probe)/spawnOnStart: missing asset"},
    };
    for (auto& c : cases) EXPECT_NE(err.find(c.fragment), std::string::npos) << c.fragment << "\nin:\n" << err;
    EXPECT_FALSE(eng->scenes().check("Dangling", err));
    EXPECT_NE(err.find("Dangling.json: objects[0](X)/components[0](Probe)/other: dangling reference"),
              std::string::npos)
        << err;
    // A template's reference into the scene is checked along with the scene that uses the
    // template, so the missing object is reported here and not only when a copy is made.
    EXPECT_NE(err.find("Y:Probe.next: template 'toScene' names the scene object 'B/Child', which this scene does not have"),
              std::string::npos)
        << err;
}

TEST_F(SceneFiles, AFailedLoadLeavesTheCurrentSceneRunning) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadNow("First", err)) << err;
    // Drops what loading First has logged, so that an event found later can only come from the
    // failed load or the frame around it.
    events().clear();
    eng->scenes().requestLoad("Broken");
    eng.frames(1);
    EXPECT_EQ(eng->scenes().activeName(), "First");
    EXPECT_NE(findObject("A"), nullptr);
    EXPECT_TRUE(events().empty()) << "nothing of the broken scene was created, nothing of the old destroyed";
    EXPECT_TRUE(Log::contains("Scene 'Broken' did not load", LogLevel::Error));
}

TEST_F(SceneFiles, UnknownSceneNameOrIndexLogsAndChangesNothing) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadNow("First", err)) << err;
    // Both requests are made before a single frame, and each must leave its own error, one for the
    // unknown name and one for the index.
    eng->scenes().requestLoad("Nowhere");
    eng->scenes().requestLoad(42);
    eng.frames(1);
    EXPECT_EQ(eng->scenes().activeName(), "First");
    EXPECT_TRUE(Log::contains("Scene 'Nowhere' is not in the build list", LogLevel::Error));
    EXPECT_TRUE(Log::contains("build index 42 is out of range", LogLevel::Error));
}

TEST_F(SceneFiles, EnumsReadByNameOrNumberAndBadValuesAreClear) {
    enum class Mode : int { Off = 0, On = 1 };
    EnumNames names{{{"Off", 0}, {"On", 1}}};
    // read and write are handed only the address of the value, so the description is given the
    // size of the enum as well.
    EnumDesc d("Mode", &names, sizeof(Mode));
    Mode m = Mode::Off;
    ReadContext ctx("inline");
    d.read(&m, Json("On"), ctx);
    EXPECT_EQ(m, Mode::On);
    d.read(&m, Json(0), ctx);
    EXPECT_EQ(m, Mode::Off);
    EXPECT_EQ(d.write(&m), Json("Off"));
    // The same context has accepted two good reads, so failed() turning true below is due to this
    // value alone.
    d.read(&m, Json("Sideways"), ctx);
    ASSERT_TRUE(ctx.failed());
    EXPECT_NE(ctx.errorText().find("unknown value 'Sideways' (one of: Off, On)"), std::string::npos);
    // 4294967296 is 2^32, and its low 32 bits are 0, which is the valid value Off. Starting from
    // On makes such a wrap visible, since m would change.
    for (Json bad : {Json(7), Json(-1), Json(4294967296LL), Json(18446744073709551615ULL)}) {
        // Errors stay in a context, so each value gets a new one; otherwise an earlier message
        // could satisfy the check.
        ReadContext c2("inline");
        m = Mode::On;
        d.read(&m, bad, c2);
        EXPECT_EQ(m, Mode::On) << bad;
        EXPECT_NE(c2.errorText().find("no value " + bad.dump() + " in this enum"), std::string::npos) << c2.errorText();
    }
}

TEST_F(SceneFiles, UnsafeDataGivesNamedErrorsInsteadOfACrashOrASilentLoad) {
    std::string err;
    // One check of one file has to report all the cases below, so an early error must not end the
    // reading. The template cycles are printed as a chain of names, which shows where the loop
    // closes.
    EXPECT_FALSE(eng->scenes().check("Unsafe", err));
    const char* fragments[] = {
        "objects[0](BigLayer)/layer: expected a layer number 0..31",
        "objects[1](FarLayer)/layer: expected a layer number 0..31",
        "objects[2](HugeScale)/scale: expected a finite scale",
        "objects[3](HugePosition)/position: expected 3D vector",
        "objects[4]/name: expected a string",
        "objects[5]/name: expected a string, got 7",
        "objects[6](WideInt)/components[0](Probe)/counter: expected int, got 18446744073709551615",
        "objects[8](Up)/components[0](Probe)/spawnOnStart: '../scenes/First' is not a path inside the assets folder",
        "objects[9](Absolute)/template: '/etc/hostname' is not a path inside the assets folder",
        "template cycle: 'selfCycle' -> 'selfCycle'",
        "loopA.json: children[0]/template: template cycle: 'loopB' -> 'loopA' -> 'loopB'",
        "template cycle: 'enclosing' -> 'enclosing'",
    };
    for (auto* f : fragments) EXPECT_NE(err.find(f), std::string::npos) << f << "\nin:\n" << err;
    size_t at = err.find("objects[7](LongValue)");
    ASSERT_NE(at, std::string::npos) << err;
    // Measures from the object's path to the end of that line. If no newline followed, find would
    // give npos and the difference would be far above 200, so the check would fail as well.
    EXPECT_LT(err.find('\n', at) - at, 200u) << "a 2000-element value is cut to a readable length";
}

TEST_F(SceneFiles, NestingThousandsDeepIsANamedError) {
    // Objects: children inside children, far past any real scene.
    Json deep = {{"name", "Leaf"}};
    // Each turn makes the tree so far the only child of a new object, giving 20,000 levels. Moving
    // it avoids copying the whole tree on each turn.
    for (int i = 0; i < 20000; ++i) deep = Json{{"name", "N"}, {"children", Json::array({std::move(deep)})}};
    ReadContext ctx("deep.json");
    SceneLoader::Built built;
    // Calls the object builder directly, so the limit being tested is the one on nested objects
    // and not the one for JSON text further down.
    SceneLoader::buildObject(eng->world(), deep, nullptr, ctx, built, -1);
    EXPECT_NE(ctx.errorText().find("objects nest deeper than"), std::string::npos) << ctx.errorText().substr(0, 300);

    // Values: a file of brackets is refused before anything reads it.
    auto dir = testing_support::makeTempDir("deep-json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(dir / "deep.json") << std::string(100000, '[') << std::string(100000, ']');
    Json out;
    std::string err;
    EXPECT_FALSE(Assets::readJson(dir / "deep.json", out, err));
    EXPECT_NE(err.find("deep.json: values nest deeper than"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

TEST(AssetPaths, MaterialAndSceneNamesStayInsideTheAssetsFolder) {
    // Each name below would reach a real file outside its folder if it were followed.
    auto root = testing_support::makeTempDir("assets-confined");
    std::filesystem::create_directories(root / "materials");
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "materials" / "Leaves.json") << R"({"floats": {"FillRate": 1}})";
    // This file lies in the assets root, outside both materials and scenes. It has "floats" as
    // well as "objects", so it could be read as a material or as a scene, and a refusal must come
    // from the name. Its FillRate of 2 differs from the 1 in Leaves, so reading it would show.
    std::ofstream(root / "secret.json") << R"({"floats": {"FillRate": 2}, "objects": []})";
    std::ofstream(root / "scenes" / "Main.json") << R"({"objects": []})";
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Main"]})";
    TestEngine eng([&] {
        testing_support::TestEngineOptions o;
        o.assets = root;
        o.modules = false;
        return o;
    }());
    const std::string outside = "is not a path inside the assets folder";

    Material m;
    ReadContext good("inline");
    typeOf<Material>().read(&m, Json("Leaves"), good);
    ASSERT_FALSE(good.failed()) << good.errorText();
    // Sets the known state: the refused names in the loop must leave FillRate at this 1.
    ASSERT_FLOAT_EQ(m.getFloat("FillRate"), 1);
    // The names try a step up, a step up hidden behind a valid name, and an absolute path.
    // "./Leaves" would lead to the permitted file, yet it is refused too, so the form of the name
    // decides and not just where it ends up.
    for (const std::string& bad : std::vector<std::string>{"../secret", "Leaves/../../secret", (root / "secret").string(),
                                                            "./Leaves", ""}) {
        SCOPED_TRACE(bad);
        ReadContext ctx("inline");
        typeOf<Material>().read(&m, Json(bad), ctx);
        EXPECT_NE(ctx.errorText().find(outside), std::string::npos) << ctx.errorText();
        EXPECT_FLOAT_EQ(m.getFloat("FillRate"), 1) << "the material is left as it was";
    }

    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    // Main passes first, so the refusal that follows is not caused by the folder or the build
    // list.
    EXPECT_TRUE(eng->scenes().check("Main", err)) << err;
    EXPECT_FALSE(eng->scenes().check("../secret", err));
    EXPECT_NE(err.find(outside), std::string::npos) << err;
    // Opening the stream replaces the old list. Main is still valid at index 0, but the bad entry
    // at index 1 makes loading the list fail, and the error names scenes[1].
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Main", "../secret"]})";
    EXPECT_FALSE(eng->scenes().loadBuildList(err));
    EXPECT_NE(err.find("scenes[1]: expected a scene name: '../secret' " + outside), std::string::npos) << err;
    std::filesystem::remove_all(root);
}
