// Scene files: loading, validation errors naming file and path, failed loads, the build list.
#include <gtest/gtest.h>

#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using fixtures::events;
using fixtures::Probe;
using testing_support::TestEngine;

namespace {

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
    Probe* a = findObject("A")->getComponent<Probe>();
    EXPECT_EQ(a->other.get(), findObject("B/Child"));
    EXPECT_FLOAT_EQ(findObject("B/Child")->transform().position().y, 2);
    eng->scenes().requestLoad(1);
    EXPECT_EQ(eng->scenes().activeName(), "First") << "a load asked for now happens at the next frame";
    eng.frames(1);
    EXPECT_EQ(eng->scenes().activeName(), "Second");
    EXPECT_EQ(findObject("A"), nullptr);
}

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
    EXPECT_NE(err.find("Y:Probe.next: template 'toScene' names the scene object 'B/Child', which this scene does not have"),
              std::string::npos)
        << err;
}

TEST_F(SceneFiles, AFailedLoadLeavesTheCurrentSceneRunning) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadNow("First", err)) << err;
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
    EnumDesc d("Mode", &names, sizeof(Mode));
    Mode m = Mode::Off;
    ReadContext ctx("inline");
    d.read(&m, Json("On"), ctx);
    EXPECT_EQ(m, Mode::On);
    d.read(&m, Json(0), ctx);
    EXPECT_EQ(m, Mode::Off);
    EXPECT_EQ(d.write(&m), Json("Off"));
    d.read(&m, Json("Sideways"), ctx);
    ASSERT_TRUE(ctx.failed());
    EXPECT_NE(ctx.errorText().find("unknown value 'Sideways' (one of: Off, On)"), std::string::npos);
}
