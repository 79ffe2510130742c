// scripts/build.sh, run against a stand-in cmake that writes down how it was called.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/engine/TestEngine.h"

TEST(ScriptsBuild, HonoursTheParallelLevelWhenItIsSet) {
    auto dir = testing_support::makeTempDir("build-script");
    testing_support::writeFile(dir / "cmake", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/calls.txt\"\n");
    std::filesystem::permissions(dir / "cmake", std::filesystem::perms::owner_all);
    const auto script = testing_support::testDir().parent_path() / "scripts" / "build.sh";
    std::string cores;
    if (FILE* p = popen("nproc", "r")) {
        char buf[32] = {};
        if (fgets(buf, sizeof buf, p)) cores = buf;
        pclose(p);
    }
    while (!cores.empty() && (cores.back() == '\n' || cores.back() == ' ')) cores.pop_back();
    const std::string everyCore = "-j " + cores;
    // A level of 3 is passed on as it is; an unset or empty variable gives one job per core. The
    // -u is an option of env that removes the variable, in case the tests themselves run with it
    // set.
    struct Case {
        const char* env;
        std::string jobs;
    } cases[] = {{"CMAKE_BUILD_PARALLEL_LEVEL=3", "-j 3"}, {"-u CMAKE_BUILD_PARALLEL_LEVEL", everyCore},
                 {"CMAKE_BUILD_PARALLEL_LEVEL=", everyCore}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "calls.txt");
        std::string cmd = "env " + std::string(c.env) + " PATH=" + dir.string() + ":$PATH BUILD_DIR=" +
                          (dir / "out").string() + " bash " + script.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir / "calls.txt");
        std::string configure, build;
        std::getline(in, configure);
        std::getline(in, build);
        EXPECT_EQ(build, "--build " + (dir / "out").string() + " " + c.jobs) << c.env;
    }
}
