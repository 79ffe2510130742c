// The headless runner, as another program drives it: a script in, JSON dumps out.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <sstream>

#include "app/Runner.h"
#include "tests/engine/CoreFixtures.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;


// Drives the headless runner in two ways: runRunner takes command-line options and a whole script
// and gives back exit status, error text and parsed dumps, while other tests feed app::Runner
// single lines against an engine in the same process. A dump answers at once. Setting a component
// field or calling a method is queued until the input step of a later frame, so an error in such a
// line can surface from the "frames" line that follows. Error texts are matched by fragment,
// usually with the number of the script line at fault.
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
    // Six script lines give two dumps: the comment line is skipped, and the other commands print
    // no JSON.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0]["scene"]["index"], 0);
    EXPECT_EQ(lines[0]["time"]["frame"], 2);
    // The store value shows up with no frame between set and dump, unlike a component field, which
    // changes only when a frame runs.
    EXPECT_EQ(lines[0]["store.Coins"], 42);
    // A dump without selectors includes the list of objects.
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
    // There is a single Probe in the world, so the short form "Probe.speed" and the full form
    // "Holder/P:Probe.speed" reach the same component.
    eng.build(R"({"name": "Holder", "children": [{"name": "P", "components": [{"type": "Probe", "label": "x"}]}]})");
    app::Runner runner(*eng, 1.0 / 60);
    std::ostringstream out;
    std::string err;
    ASSERT_TRUE(runner.execute("set Holder/P:Probe.speed 2.5", 1, out, err)) << err;
    ASSERT_TRUE(runner.execute("set Probe.other Holder", 2, out, err)) << err;
    ASSERT_TRUE(runner.execute("call Probe.Add 5", 3, out, err)) << err;
    ASSERT_TRUE(runner.execute("call Holder/P:Probe.Bump", 4, out, err)) << err;
    // The two sets and two calls above were only queued; this frame carries them out, in time for
    // the dump.
    ASSERT_TRUE(runner.execute("frames 1", 5, out, err)) << err;
    ASSERT_TRUE(runner.execute("dump Probe.speed Probe.counter Probe.other Holder/P:Probe", 6, out, err)) << err;
    Json j = Json::parse(out.str());
    EXPECT_FLOAT_EQ(j["Probe.speed"].get<float>(), 2.5f);
    // Add contributes 5 and Bump 1, so 6 proves that both calls ran, one addressed by type and one
    // by path.
    EXPECT_EQ(j["Probe.counter"], 6);
    EXPECT_EQ(j["Probe.other"], "Holder") << "a reference prints as its object's path";
    EXPECT_EQ(j["Holder/P:Probe"]["label"], "x");
    // The missing argument is not noticed when the line is taken in, so this succeeds and the
    // following "frames 1" is the line that fails.
    ASSERT_TRUE(runner.execute("call Probe.Add", 7, out, err)) << "checked when it runs";
    EXPECT_FALSE(runner.execute("frames 1", 8, out, err));
    EXPECT_NE(err.find("does not take 0 argument"), std::string::npos) << err;
}

TEST(Runner, SetAndCallRunAtTheNextInputStepAfterTheStartPass) {
    fixtures::registerFixtures();
    // This test has no fixture class to reset the shared log, so it drops events left by earlier
    // tests itself.
    fixtures::events().clear();
    TestEngine eng;
    eng.build(R"({"name": "P", "components": [{"type": "Probe"}]})");
    app::Runner runner(*eng, 1.0 / 60);
    std::ostringstream out;
    std::string err;
    ASSERT_TRUE(runner.execute("call Probe.Bump", 1, out, err)) << err;
    ASSERT_TRUE(runner.execute("set Probe.speed 3", 2, out, err)) << err;
    ASSERT_TRUE(runner.execute("dump Probe.counter Probe.speed", 3, out, err)) << err;
    EXPECT_EQ(Json::parse(out.str()), (Json{{"Probe.counter", 0}, {"Probe.speed", 0.0}})) << "nothing ran yet";
    ASSERT_TRUE(runner.execute("frames 1", 4, out, err)) << err;
    auto& ev = fixtures::events();
    // A missing event gives the log's size here, not -1. The ASSERT_LT on "probe:bump" therefore
    // proves the call happened, and a missing start would also fail the order check after it.
    auto at = [&](const std::string& e) { return std::find(ev.begin(), ev.end(), e) - ev.begin(); };
    ASSERT_LT(at("probe:bump"), static_cast<long>(ev.size()));
    EXPECT_LT(at("probe:start"), at("probe:bump")) << "the call comes at the input step, after the start pass";
    // Dumps are appended to the stream, and Json::parse accepts one document only, so the first
    // answer is emptied out before the second is written.
    out.str("");
    ASSERT_TRUE(runner.execute("dump Probe.counter Probe.speed", 5, out, err)) << err;
    EXPECT_EQ(Json::parse(out.str()), (Json{{"Probe.counter", 1}, {"Probe.speed", 3.0}}));
}

// The first two scripts fail although no frame follows the bad line, so an unknown type or a
// missing method name needs no frame to be found. The unknown field is found only when the frame
// runs. A valid call with no frame after it is a warning and leaves the status at 0.
TEST(Runner, AQueuedLineThatFailsIsNamedByItsOwnNumber) {
    struct Case {
        const char* script;
        const char* message;
        int status;
    } cases[] = {
        {"frames 1\ncall Nope.Go\n", "script line 2: unknown component type 'Nope'", 2},
        {"frames 1\ncall GameManager\n", "script line 2: call takes Type.Method", 2},
        {"frames 1\nset GameManager.noSuchField 3\nframes 1\ndump time\nframes 5\n",
         "script line 2: GameManager has no field 'noSuchField'", 2},
        {"frames 1\ncall GameManager.SetGameState\n", "script line 2: warning: 'call' never ran", 0},
    };
    for (auto& c : cases) {
        auto r = testing_support::runRunner("--scene 1", c.script);
        EXPECT_EQ(r.status, c.status) << c.script << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.status != 0) {
            // In the third script a "dump time" stands after the failing frame, so an empty list
            // proves that nothing past that frame was carried out.
            EXPECT_TRUE(r.dumps.empty()) << "the script stops at the frame that ran the bad line";
        }
    }
}

// The first of several siblings with one name keeps the plain name and later ones get #2, #3 and
// so on, counted per name in file order. Inactive siblings count as well: the inactive third Unu
// is Unu#3. An object really named "A#2" keeps that as its path, since the suffix is part of its
// name.
TEST(Runner, PathsTellSiblingsOfOneNameApartInDumpsAndCommands) {
    fixtures::registerFixtures();
    TestEngine eng;
    eng.build(R"([{"name": "Box", "children": [{"name": "Container", "children": [
        {"name": "Unu", "components": [{"type": "Probe", "label": "u1"}]},
        {"name": "Doi", "components": [{"type": "Probe", "label": "d1"}]},
        {"name": "Unu", "components": [{"type": "Probe", "label": "u2"}]},
        {"name": "Unu", "active": false, "components": [{"type": "Probe", "label": "u3"}]},
        {"name": "A#2", "components": [{"type": "Probe", "label": "literal"}]}]}]},
      {"name": "Holder", "components": [{"type": "Probe", "label": "h1"}]},
      {"name": "Holder", "components": [{"type": "Probe", "label": "h2"}]}])");
    app::Runner runner(*eng, 1.0 / 60);
    std::ostringstream out;
    std::string err;
    auto dump = [&](const std::string& selectors) {
        // Empties the stream first, so that the parse sees just the answer to this one command.
        out.str("");
        EXPECT_TRUE(runner.execute("dump " + selectors, 1, out, err)) << err;
        return Json::parse(out.str());
    };

    std::vector<std::string> paths;
    Json all = dump("objects");
    for (auto& o : all["objects"]) paths.push_back(o["path"]);
    // Objects are listed with a parent before its children and siblings in the order of the JSON.
    EXPECT_EQ(paths, (std::vector<std::string>{"Box", "Box/Container", "Box/Container/Unu", "Box/Container/Doi",
                                               "Box/Container/Unu#2", "Box/Container/Unu#3", "Box/Container/A#2",
                                               "Holder", "Holder#2"}));

    // #1 is accepted as another way to name the first sibling. #0, #4 and #x match nothing, so the
    // dump has to fail instead of falling back to some other Unu.
    struct Case {
        const char* path;
        const char* label;  // null: no object there
    } cases[] = {{"Box/Container/Unu", "u1"},   {"Box/Container/Unu#1", "u1"}, {"Box/Container/Unu#2", "u2"},
                 {"Box/Container/Unu#3", "u3"}, {"Box/Container/A#2", "literal"}, {"Holder#2", "h2"},
                 {"Holder", "h1"},             {"Box/Container/Unu#4", nullptr}, {"Box/Container/Unu#0", nullptr},
                 {"Box/Container/Unu#x", nullptr}};
    for (const Case& c : cases) {
        out.str("");
        std::string sel = std::string(c.path) + ":Probe.label";
        // Calls the runner directly because some paths are meant to fail, and the dump helper
        // above would report that as a test failure.
        bool ok = runner.execute("dump " + sel, 1, out, err);
        EXPECT_EQ(ok, c.label != nullptr) << c.path << ": " << err;
        if (ok && c.label) {
            EXPECT_EQ(Json::parse(out.str())[sel], c.label) << c.path;
        }
    }

    // A reference names its target's own path, and the same path sets it back.
    ASSERT_TRUE(runner.execute("set Holder#2:Probe.other Box/Container/Unu#3", 1, out, err)) << err;
    ASSERT_TRUE(runner.execute("call Box/Container/Unu#2:Probe.Bump", 1, out, err)) << err;
    ASSERT_TRUE(runner.execute("frames 1", 1, out, err)) << err;
    EXPECT_EQ(dump("Holder#2:Probe.other")["Holder#2:Probe.other"], "Box/Container/Unu#3");
    // The plain path means the first Holder, whose reference was left unset and prints as null.
    // Together with the line above, this shows the set reached only the second one.
    EXPECT_EQ(dump("Holder:Probe.other")["Holder:Probe.other"], nullptr);
    EXPECT_EQ(dump("Box/Container/Unu#2:Probe.counter")["Box/Container/Unu#2:Probe.counter"], 1);
    // The first Unu stays at 0, so the call went to the sibling named by #2 and not to the first
    // match.
    EXPECT_EQ(dump("Box/Container/Unu:Probe.counter")["Box/Container/Unu:Probe.counter"], 0);
}

TEST(Runner, UnsafeLinesStopTheScriptWithTheirNumberInsteadOfCrashing) {
    auto dir = testing_support::makeTempDir("runner-unsafe");
    ::mkfifo((dir / "pipe.png").c_str(), 0644);
    // A device node: one of our own where we may make it, so a fault here could never replace the system's.
    std::string device = (dir / "null.png").string();
    // Creating a device node normally needs elevated rights. Where mknod is refused, the
    // screenshot case aims at the system's own null device instead.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) device = "/dev/null";
    // The brackets are balanced, so this is well-formed JSON and can be refused only for its
    // depth, not for its syntax.
    std::string deep = std::string(5000, '[') + std::string(5000, ']');
    struct Case {
        std::string line;
        const char* message;
    } cases[] = {
        {"pointer down nan 100", "usage: pointer"},
        {"pointer move 10 inf", "usage: pointer"},
        {"pointer down 1e300 100", "usage: pointer"},
        {"touch 1 down nan 100", "usage: touch"},
        {"touch 1 down 1e300 100", "usage: touch"},
        {"wheel 10 inf 1", "expects numbers"},
        {"set store.Coins 1e39", "1e39 is out of range for a float"},
        {"set store.Coins 18446744073709551615", "18446744073709551615 is out of range for an int"},
        {"set store.Coins " + deep, "nests deeper than"},
        {"set Camera.enabled " + deep, "nests deeper than"},
        {"call Camera.Nothing " + deep, "nests deeper than"},
        {"dump Camera.x[99999999999999999999999]", "bad field path"},
        {"screenshot " + (dir / "missing" / "shot.png").string(), "does not exist"},
        {"screenshot " + (dir / "pipe.png").string(), "other than a regular file"},
        {"screenshot " + device, "other than a regular file"},
    };
    for (auto& c : cases) {
        // Some lines are over 10,000 characters long, so the trace and the failure messages are
        // cut to stay readable.
        SCOPED_TRACE(c.line.substr(0, 80));
        auto r = testing_support::runRunner("--scene 0", "frames 1\n" + c.line + "\n");
        EXPECT_EQ(r.status, 2) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find("script line 2: "), std::string::npos) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 400);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing")) << "no folder is created";
    struct stat st {};
    // lstat looks at the path itself without following links. A pipe that is still a pipe shows
    // the screenshot was not moved over it; opening a pipe for writing with no reader would
    // normally block, so it has to be refused beforehand.
    ASSERT_EQ(::lstat((dir / "pipe.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "what stands at the path stays";
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device node stays";
    // Removes the pipe and, if it could be made, the test's own device node. The system's null
    // device is outside this folder and is not touched.
    std::filesystem::remove_all(dir);
}

// 18446744073709551615 is 2^64-1 and would become -1 if cut to an int; -9223372036854775809 is one
// below the smallest signed 64-bit value; 1e39 is above the largest float, about 3.4e38. In each
// case the field must keep its old value.
TEST(Runner, NumbersOutOfRangeForAFieldOrAnArgumentAreRefusedNotWrapped) {
    fixtures::registerFixtures();
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"set Probe.counter 18446744073709551615", "expected int, got 18446744073709551615"},
        {"set Probe.counter 99999999999999999999999", "expected int"},
        {"set Probe.counter -9223372036854775809", "expected int"},
        {"set Probe.speed 1e39", "expected float"},
        {"call Probe.Add 18446744073709551615", "18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new engine per case gives each one the starting values 3 and 1, with no queued line
        // left over from the case before.
        TestEngine eng([] {
            testing_support::TestEngineOptions o;
            o.modules = false;
            return o;
        }());
        eng.build(R"({"name": "P", "components": [{"type": "Probe", "counter": 3, "speed": 1}]})");
        app::Runner runner(*eng, 1.0 / 60);
        std::ostringstream out;
        std::string err;
        // Taking the line in succeeds even with a bad number. The value is checked against the
        // field or parameter type when the next frame runs it.
        ASSERT_TRUE(runner.execute(c.line, 1, out, err)) << err;
        EXPECT_FALSE(runner.execute("frames 1", 2, out, err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Reads the component itself instead of using a dump, so the check does not depend on how
        // the runner prints numbers.
        auto* p = eng->world().findObject("P")->getComponent<fixtures::Probe>();
        EXPECT_EQ(p->counter, 3) << "nothing wrapped into the field";
        EXPECT_EQ(p->speed, 1);
    }
}
