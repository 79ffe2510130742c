// The headless runner, as another program drives it: a script in, JSON dumps out.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Runner.h"
#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;


TEST(Runner, AnswersDumpWithJsonThatParses) {
    auto r = testing_support::runRunner("--scene 0 --seed 3",
                       "frames 2\n"
                       "set store.Coins 42\n"
                       "dump scene time store.Coins\n"
                       "# a comment\n"
                       "dump\n"
                       "quit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto& lines = r.dumps;
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["scene"]["index"], 0);
    EXPECT_EQ(lines[0]["time"]["frame"], 2);
    EXPECT_EQ(lines[0]["store.Coins"], 42);
    EXPECT_TRUE(lines[1].contains("objects"));
    EXPECT_TRUE(lines[1]["objects"].is_array());
}

TEST(Runner, ABadLineNamesItsNumberAndExitsNonZero) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nfrobnicate\n", "script line 2: unknown command 'frobnicate'"},
        {"frames x\n", "script line 1: frames takes a whole number"},
        {"dump NoSuchType.field\n", "script line 1: dump NoSuchType.field: unknown component type 'NoSuchType'"},
        {"load Nowhere\n", "script line 1: no scene named 'Nowhere'"},
    };
    for (auto& c : cases) {
        auto r = testing_support::runRunner("", c.script);
        EXPECT_NE(r.status, 0) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, SetCallAndDumpReachComponentFields) {
    fixtures::registerFixtures();
    TestEngine eng([] {
        testing_support::TestEngineOptions o;
        o.modules = false;
        return o;
    }());
    eng.build(R"({"name": "Holder", "children": [{"name": "P", "components": [{"type": "Probe", "label": "x"}]}]})");
    app::Runner runner(*eng, 1.0 / 60);
    std::ostringstream out;
    std::string err;
    ASSERT_TRUE(runner.execute("set Holder/P:Probe.speed 2.5", 1, out, err)) << err;
    ASSERT_TRUE(runner.execute("set Probe.other Holder", 2, out, err)) << err;
    ASSERT_TRUE(runner.execute("call Probe.Add 5", 3, out, err)) << err;
    ASSERT_TRUE(runner.execute("call Holder/P:Probe.Bump", 4, out, err)) << err;
    ASSERT_TRUE(runner.execute("dump Probe.speed Probe.counter Probe.other Holder/P:Probe", 5, out, err)) << err;
    Json j = Json::parse(out.str());
    EXPECT_FLOAT_EQ(j["Probe.speed"].get<float>(), 2.5f);
    EXPECT_EQ(j["Probe.counter"], 6);
    EXPECT_EQ(j["Probe.other"], "Holder") << "a reference prints as its object's path";
    EXPECT_EQ(j["Holder/P:Probe"]["label"], "x");
    EXPECT_FALSE(runner.execute("call Probe.Add", 6, out, err));
    EXPECT_NE(err.find("does not take 0 argument"), std::string::npos) << err;
}
