#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "game/screens/UrlOpener.h"
#include "tests/engine/TestEngine.h"

using namespace game;

TEST(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"http://example.com", true},
                   Case{"file:///etc/passwd", false}, Case{"-n https://example.com", false},
                   Case{"https://exa mple.com", false}, Case{"https://", false}, Case{"https://x.com/\n", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebAddress(c.url), c.ok);
    }
    engine::Log::clear();
    EXPECT_FALSE(openUrl("javascript:alert(1)", "/bin/true"));
    EXPECT_TRUE(engine::Log::contains("only http and https", engine::LogLevel::Error));
}

TEST(UrlOpenerTest, OpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
    auto dir = testing_support::makeTempDir("opener");
    auto record = dir / "args.txt";
    auto fake = dir / "opener.sh";
    testing_support::writeFile(fake, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + ".tmp'\nmv '" +
                                         record.string() + ".tmp' '" + record.string() + "'\n");
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    // Shell syntax in the address stays inert text.
    std::string url = "https://example.com/p?a=1&b=2;touch${IFS}" + (dir / "pwned").string() + ";x|y`z`";
    ASSERT_TRUE(openUrl(url, fake.string()));
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpenerTest, MissingOpenerIsNotFatal) {
    EXPECT_EQ(openUrlCommand("https://a.b", "xdg-open"), (std::vector<std::string>{"xdg-open", "https://a.b"}));
    // The opener is started in a detached child: a missing program cannot stop the game.
    EXPECT_TRUE(openUrl("https://example.com", "/nonexistent/opener"));
    EXPECT_FALSE(openUrl("https://example.com", ""));
}
