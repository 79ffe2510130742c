/*
 * Checks which addresses may be opened and how the opener program is started. A small recording
 * program stands in for the real opener, so the test can read back the arguments it received
 * without a browser starting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
    // Cleared first, so the message found below can only come from this call.
    engine::Log::clear();
    EXPECT_FALSE(openUrl("javascript:alert(1)", "/bin/true"));
    EXPECT_TRUE(engine::Log::contains("only http and https", engine::LogLevel::Error));
}

TEST(UrlOpenerTest, OpenerGetsTheAddressAsItsOneArgumentWithoutAShell) {
    auto dir = testing_support::makeTempDir("opener");
    auto fake = testing_support::makeRecordingProgram(dir);
    // Shell syntax in the address stays inert text.
    std::string url = "https://example.com/p?a=1&b=2;touch${IFS}" + (dir / "pwned").string() + ";x|y`z`";
    ASSERT_TRUE(openUrl(url, fake.program.string()));
    // The count proves that the address was neither split nor joined with other arguments.
    auto [count, arg] = fake.wait();
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpenerTest, MissingOpenerIsNotFatal) {
    // The command is a plain argument list: the program first, then the address.
    EXPECT_EQ(openUrlCommand("https://a.b", "xdg-open"), (std::vector<std::string>{"xdg-open", "https://a.b"}));
    // The opener is started in a detached child: a missing program cannot stop the game.
    EXPECT_TRUE(openUrl("https://example.com", "/nonexistent/opener"));
    EXPECT_FALSE(openUrl("https://example.com", ""));
}
