// The key-value store: unflushed writes, atomic writes, a crash before flushing, damaged, unreadable, foreign and
// shared files, values it cannot hold, and one write per frame.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SafeFile.h"
#include "tests/engine/TestEngine.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for the comparisons below. A file that is empty or cannot be
// opened gives "", so a check against "" does not tell the two apart.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `rfind(prefix, 0) == 0` looks at position 0 alone, so it is a "starts with" test. The directory
// order is unspecified, so a caller expecting several copies must not rely on their order.
std::vector<fs::path> setAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("store.json.damaged-", 0) == 0) out.push_back(e.path());
    return out;
}

// Root reads and writes past any permission, so permission faults are shown by an unprivileged child process.
// `body` returns "" when every check holds, else what went wrong.
std::string asUnprivileged(const std::function<std::string()>& body) {
    // The pipe carries the verdict back as text, because a gtest expectation that fails in the
    // forked child would be recorded in the child's memory and lost with it.
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The child must leave through `_exit`, not by returning: a return would run the rest of
        // the test program a second time, and a normal exit would flush stdio buffers copied from
        // the parent.
        std::string result;
        // The group goes first, since after `setuid` the process no longer has the right to change
        // its group. When the tests do not run as root nothing is dropped and `body` runs as the
        // current user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) result = "cannot drop privileges";
        if (result.empty()) result = body();
        // Success is sent as a word and not as silence, so that a child that dies before it
        // reports cannot pass for one whose checks all held.
        if (result.empty()) result = "ok";
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[512];
    // Reads until end of file, which comes only once every write end is closed. That is why the
    // parent closes its own `fds[1]` first; otherwise this loop would wait forever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    // `waitpid` reaps the child so that no zombie stays behind. The exit status is not looked at,
    // as the text from the pipe decides the result.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got == "ok" ? "" : got.empty() ? "the child reported nothing" : got;
}

// Uses the same ids that `asUnprivileged` switches to, so the child owns `p`. Without root it does
// nothing, because the child then runs as the user who made the file.
void giveToNobody(const fs::path& p) {
    if (::geteuid() == 0) (void)!::chown(p.c_str(), 65534, 65534);
}

// A disk that fills after `bytes`: writes past it fail with EFBIG, as ENOSPC would, for this process only.
class DiskFullAfter {
public:
    // Lowers the soft limit alone. The hard limit stays as it was, which lets the destructor raise
    // the soft one again without privileges. The limit applies to the size of each file, not to a
    // total: with 8, a write from offset 0 can store at most 8 bytes.
    explicit DiskFullAfter(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignoring it makes the
        // write return EFBIG, which is the error the code under test has to handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Limit and signal handler belong to the whole process, so the tests hold this object in an
    // inner block and do their recovery checks after it closes.
    ~DiskFullAfter() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    // The limits in force before construction, both soft and hard, kept for the destructor.
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

// The inner block ends the first store with changes pending, and its destructor must not write
// them. It also ends before `again` opens the folder, so there is one store at a time.
TEST(Store, ReadsSeeUnflushedWritesAndOnlyFlushedValuesSurviveADrop) {
    auto dir = testing_support::makeTempDir("store");
    {
        KeyValueStore s(dir);
        s.setInt("Coins", 10);
        s.setFloat("lastPushMagnitude", 0.25f);
        EXPECT_EQ(s.getInt("Coins"), 10);
        EXPECT_TRUE(s.writeNow());
        // Memory now holds 99 while the file holds 10, so the two reads of "Coins" show which of
        // them answers.
        s.setInt("Coins", 99);  // never flushed: as if the program were killed here
        s.setInt("orangesKey", 5);
        EXPECT_EQ(s.getInt("Coins"), 99);
    }
    // A new object has no memory of the first, so whatever it returns came from the file.
    KeyValueStore again(dir);
    EXPECT_EQ(again.getInt("Coins"), 10);
    EXPECT_FLOAT_EQ(again.getFloat("lastPushMagnitude"), 0.25f);
    EXPECT_FALSE(again.hasKey("orangesKey"));
    // The write goes through a temporary file, which must be gone once the write has succeeded.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    fs::remove_all(dir);
}

TEST(Store, TypesDefaultsDeleteAndDeleteAll) {
    KeyValueStore s;  // in memory
    EXPECT_EQ(s.getInt("missing", 7), 7);
    s.setFloat("f", 1.5f);
    // The caller's default 3 comes back, not 1.5 cut to 1: a key of the other type counts as
    // missing for the read.
    EXPECT_EQ(s.getInt("f", 3), 3) << "a float is not read as an int";
    s.setInt("i", 2);
    s.deleteKey("i");
    EXPECT_FALSE(s.hasKey("i"));
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("f"));
}

TEST(Store, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
    auto dir = testing_support::makeTempDir("store-damaged");
    // Each text fails for a different reason. The last three are well-formed JSON: one nests 5000
    // arrays, one has a string as its version, and one is padded with `kMaxFileBytes` spaces,
    // which puts it over the limit by the length of the JSON before them.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"torn", "{\"version\": 1, \"values\": {\"Coins\": 1"},
                 {"not an object", "[1, 2, 3]"},
                 {"nested too deep", "{\"version\": 1, \"values\": {\"Coins\": 1, \"x\": " + std::string(5000, '[') +
                                         std::string(5000, ']') + "}}"},
                 {"version not a number", "{\"version\": \"one\", \"values\": {\"Coins\": 1}}"},
                 {"too large", "{\"version\": 1, \"values\": {\"Coins\": 1}}" +
                                   std::string(KeyValueStore::kMaxFileBytes, ' ')}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, or the copies set aside by earlier cases would
        // spoil the count of exactly one.
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before the store opens it.
        std::ofstream(dir / "store.json") << c.text;
        // The log is shared by the whole process; without clearing it, the warning of an earlier
        // case could satisfy this one.
        engine::Log::clear();
        KeyValueStore s(dir);
        EXPECT_FALSE(s.hasKey("Coins"));
        EXPECT_TRUE(engine::Log::contains("is damaged", engine::LogLevel::Warning));
        EXPECT_EQ(setAside(dir).size(), 1u);
        // After the damaged file is set aside the store must still be able to save, unlike the
        // cases below where the file has to stay in place.
        s.setInt("Coins", 3);
        EXPECT_TRUE(s.writeNow());
        // Opened while `s` still lives. Such a second store may read the file, which is enough
        // here.
        EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 3);
    }
    fs::remove_all(dir);
}

TEST(Store, ABadValueInTheFileLosesThatValueAloneAndACopyIsKept) {
    auto dir = testing_support::makeTempDir("store-badvalue");
    // Ints are stored bare and floats as {"f": number}. 1e300 and -1e39 are past the float limit
    // of about 3.4e38. 3000000000 is past the int limit of 2147483647, and 18446744073709551615 is
    // the largest unsigned 64-bit number, so a careless narrowing would turn it into -1.
    const char* bad[] = {"{\"f\": 1e300}", "{\"f\": -1e39}", "18446744073709551615", "99999999999999999999999",
                         "-99999999999999999999999", "3000000000", "-3000000000", "\"lots\"", "[1]"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        // The bad value stands between two good ones, so a reader that stops at it would lose
        // "push", and one that rejects the whole file would lose "Coins" too.
        std::string text = std::string("{\"version\": 1, \"values\": {\"Coins\": 7, \"bad\": ") + b +
                           ", \"push\": {\"f\": 0.5}}}";
        std::ofstream(dir / "store.json") << text;
        engine::Log::clear();
        {
            KeyValueStore s(dir);
            EXPECT_EQ(s.getInt("Coins"), 7);
            EXPECT_FLOAT_EQ(s.getFloat("push"), 0.5f);
            EXPECT_FALSE(s.hasKey("bad"));
            EXPECT_TRUE(engine::Log::contains("'bad'", engine::LogLevel::Warning));
            auto copies = setAside(dir);
            // ASSERT and not EXPECT, because the next line indexes `copies[0]`.
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(slurp(copies[0]), text) << "the original stays whole beside the store";
            s.setInt("Coins", 8);
            EXPECT_TRUE(s.writeNow());
        }
        // Cleared again because the first opening may have logged the word that is searched for
        // below.
        engine::Log::clear();
        KeyValueStore again(dir);
        EXPECT_EQ(again.getInt("Coins"), 8);
        EXPECT_FALSE(engine::Log::contains("damaged")) << "what the store writes it reads back";
    }
    fs::remove_all(dir);
}

TEST(Store, ValuesItCannotHoldAreRefusedSoTheFileStaysReadable) {
    auto dir = testing_support::makeTempDir("store-nonfinite");
    {
        KeyValueStore s(dir);
        s.setFloat("push", 0.5f);
        // Comes after a good value for the same key, to show that a refusal neither overwrites nor
        // deletes it.
        s.setFloat("push", std::numeric_limits<float>::infinity());
        s.setFloat("nan", std::nanf(""));
        // The largest finite floats are the edge of what is accepted. They are compared exactly
        // after the reload, so the text form has to keep every bit of them.
        s.setFloat("max", std::numeric_limits<float>::max());
        s.setFloat("min", -std::numeric_limits<float>::max());
        EXPECT_FLOAT_EQ(s.getFloat("push"), 0.5f) << "a refused value leaves the old one";
        EXPECT_FALSE(s.hasKey("nan"));
        EXPECT_TRUE(s.writeNow());
    }
    engine::Log::clear();
    KeyValueStore again(dir);
    EXPECT_FLOAT_EQ(again.getFloat("push"), 0.5f);
    EXPECT_EQ(again.getFloat("max"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.getFloat("min"), -std::numeric_limits<float>::max());
    EXPECT_FALSE(engine::Log::contains("damaged"));
    fs::remove_all(dir);
}

TEST(Store, AnUnreadableFileIsLeftUntouchedAndTheGameRunsWithoutSaving) {
    auto dir = testing_support::makeTempDir("store-unreadable");
    // The folder goes to the child's user, so the child could create and rename files in it. The
    // mode 0 of store.json is then the one obstacle.
    giveToNobody(dir);
    std::string saved = "{\"version\": 1, \"values\": {\"Coins\": 500}}";
    std::ofstream(dir / "store.json") << saved;
    ::chmod((dir / "store.json").c_str(), 0);
    // The body runs in a forked copy of the process, so its changes to the log and to the store's
    // memory never reach the parent. The file on disk is shared, and the parent checks it
    // afterwards.
    std::string result = asUnprivileged([&]() -> std::string {
        engine::Log::setEcho(false);
        engine::Log::clear();
        KeyValueStore s(dir);
        if (s.saving()) return "the store still saves";
        if (!engine::Log::contains("cannot be read")) return "no message";
        s.setInt("Coins", 10);
        // Tries both routes to the disk: a flush carried out by `writeRequested`, and the direct
        // `writeNow`. Neither may replace a file whose contents the store has never seen.
        s.flush();
        s.writeRequested();
        if (s.writeNow()) return "a write reported success";
        return "";
    });
    EXPECT_EQ(result, "");
    EXPECT_EQ(slurp(dir / "store.json"), saved) << "every coin is still there";
    fs::remove_all(dir);
}

TEST(Store, AFileThatCannotBeMovedAsideIsNotReportedAsMovedNorOverwritten) {
    auto dir = testing_support::makeTempDir("store-readonly");
    // Renaming needs write permission on the folder, not on the file. As root the folder stays
    // root's with 0755, which gives the child read and search only; otherwise 0555 takes the write
    // bit from the owner.
    std::ofstream(dir / "store.json") << "{\"values\": ";
    ::chmod(dir.c_str(), ::geteuid() == 0 ? 0755 : 0555);  // the child can read the file but not rename it
    std::string result = asUnprivileged([&]() -> std::string {
        engine::Log::setEcho(false);
        engine::Log::clear();
        KeyValueStore s(dir);
        if (engine::Log::contains("was moved")) return "it says the file was moved";
        if (!engine::Log::contains("could not be moved aside")) return "no true message";
        // With the damaged file still in place, saving would destroy the only copy, so the store
        // has to give up saving.
        if (s.saving()) return "the store still saves";
        return "";
    });
    EXPECT_EQ(result, "");
    EXPECT_EQ(slurp(dir / "store.json"), "{\"values\": ");
    EXPECT_TRUE(setAside(dir).empty());
    ::chmod(dir.c_str(), 0755);
    // Deleting the entries needs write permission on the folder, hence the mode is put back first.
    fs::remove_all(dir);
}

TEST(Store, TwoDamagedFilesInOneSecondKeepBothCopies) {
    auto dir = testing_support::makeTempDir("store-twice");
    // Nothing waits between the two rounds, so a copy's name built from a time in whole seconds
    // alone would normally repeat, and the second rename would replace the first copy. Each store
    // is destroyed before the next file is written.
    for (const char* text : {"first", "second"}) {
        std::ofstream(dir / "store.json") << text;
        KeyValueStore s(dir);
    }
    auto copies = setAside(dir);
    ASSERT_EQ(copies.size(), 2u);
    // Compared as a set because the copies come in no fixed order.
    std::set<std::string> texts{slurp(copies[0]), slurp(copies[1])};
    EXPECT_EQ(texts, (std::set<std::string>{"first", "second"}));
    fs::remove_all(dir);
}

TEST(Store, ANewerVersionIsLeftUntouchedAndNotSaved) {
    auto dir = testing_support::makeTempDir("store-newer");
    // 2 is one above the version 1 used elsewhere here. 18446744073709551615 does not fit a signed
    // 64-bit integer; converted to one it would become -1 and look older instead of newer.
    for (const char* version : {"2", "18446744073709551615"}) {
        SCOPED_TRACE(version);
        // "x" holds a string, which would count as a bad value in a version 1 file. Here the
        // version must be judged first, so that no copy is set aside.
        std::string saved = std::string("{\"version\": ") + version + ", \"values\": {\"Coins\": 5, \"x\": \"new\"}}";
        std::ofstream(dir / "store.json") << saved;
        engine::Log::clear();
        KeyValueStore s(dir);
        EXPECT_TRUE(engine::Log::contains("newer version", engine::LogLevel::Warning));
        EXPECT_FALSE(s.saving());
        s.setInt("Coins", 1);
        EXPECT_FALSE(s.writeNow());
        EXPECT_EQ(slurp(dir / "store.json"), saved);
        EXPECT_TRUE(setAside(dir).empty());
    }
    fs::remove_all(dir);
}

TEST(Store, ASecondStoreOnTheFolderReadsButNeverWrites) {
    auto dir = testing_support::makeTempDir("store-shared");
    // The order matters: the store that opens the folder first keeps the right to write for as
    // long as it lives.
    KeyValueStore first(dir);
    first.setInt("Coins", 10);
    ASSERT_TRUE(first.writeNow());
    engine::Log::clear();
    {
        KeyValueStore second(dir);
        EXPECT_EQ(second.getInt("Coins"), 10);
        EXPECT_FALSE(second.saving());
        EXPECT_TRUE(engine::Log::contains("Another instance", engine::LogLevel::Warning));
        second.setInt("Coins", 0);
        EXPECT_FALSE(second.writeNow());
    }
    EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 10);
    // The second store has been destroyed by now, and its end must not have taken the right to
    // write away from the first.
    first.setInt("Coins", 11);
    EXPECT_TRUE(first.writeNow());
    EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 11);
    fs::remove_all(dir);
}

TEST(Store, AWriteNeverFollowsAPlantedLink) {
    auto dir = testing_support::makeTempDir("store-link");
    auto victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    // Covers a fixed temporary name and one with a suffix. A plain open for writing would follow
    // the link and truncate the victim.
    for (const char* name : {"store.json.tmp", "store.json.tmp-000000"}) fs::create_symlink(victim, dir / name);
    KeyValueStore s(dir);
    s.setInt("Coins", 1);
    // A link in the way is no reason to fail: the write still has to reach store.json.
    EXPECT_TRUE(s.writeNow());
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 1);
    fs::remove_all(dir);
}

TEST(Store, AFailingWriteGivesItsReasonOnceAndRecovers) {
    auto dir = testing_support::makeTempDir("store-fail");
    KeyValueStore s(dir);
    // Removed after the constructor has run, so the store opened normally and still believes that
    // it can save.
    fs::remove_all(dir);  // the folder goes away under the game
    engine::Log::clear();
    for (int i = 0; i < 3; ++i) {
        s.setInt("Coins", i);
        EXPECT_FALSE(s.writeNow());
    }
    // Three failures with the same reason give one message, so a game that tries again and again
    // does not flood the log.
    EXPECT_EQ(engine::Log::count("not written"), 1);
    EXPECT_TRUE(engine::Log::contains("does not exist", engine::LogLevel::Error));
    fs::create_directories(dir);
    // No value is set between the last failure and this call, so the failed change must have
    // stayed pending. The loop ended with i = 2, which is the value read back.
    EXPECT_TRUE(s.writeNow()) << "what failed is written at the next chance";
    EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 2);
    fs::remove_all(dir);
}

TEST(Store, AFullDiskSaysWhyOnceForEachDistinctFailureAndLeavesTheFileWhole) {
    auto dir = testing_support::makeTempDir("store-full");
    KeyValueStore s(dir);
    s.setInt("Coins", 5);
    ASSERT_TRUE(s.writeNow());
    std::string saved = slurp(dir / "store.json");
    engine::Log::clear();
    {
        // 8 bytes are fewer than the JSON needs, so the write breaks off partway and not at its
        // start.
        DiskFullAfter full(8);
        for (int i = 0; i < 3; ++i) {
            s.setInt("Coins", 100 + i);
            EXPECT_FALSE(s.writeNow());
        }
        EXPECT_EQ(engine::Log::count("not written"), 1);
        EXPECT_TRUE(engine::Log::contains(engine::errnoText(EFBIG), engine::LogLevel::Error)) << "the reason, from errno";
        // The failure hits the temporary file before it replaces store.json, so the old contents
        // with 5 coins stay whole.
        EXPECT_EQ(slurp(dir / "store.json"), saved);
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

        fs::rename(dir, dir.string() + "-gone");  // a second, different failure is said too, once
        // The file size limit still holds here, but the missing folder is met first, which gives a
        // new reason and so one more message.
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(s.writeNow());
        EXPECT_EQ(engine::Log::count("not written"), 2);
        fs::rename(dir.string() + "-gone", dir);
    }
    // Limit lifted and folder back: the last value set, 100 + 2, is still pending and is written
    // now.
    EXPECT_TRUE(s.writeNow());
    EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 102);
    fs::remove_all(dir);
}

TEST(Store, FlushesOfAFrameMakeOneWriteAtItsEndAndNoChangeMakesNone) {
    testing_support::TestEngine eng;
    auto& s = eng->store();
    // Opens a fresh store for each call, so it reads the file and not the memory of `s`; -1 means
    // that "Coins" is not on disk.
    auto disk = [&] { return KeyValueStore(eng.dataDir()).getInt("Coins", -1); };
    s.setInt("Coins", 1);
    s.flush();
    s.setInt("orangesKey", 2);
    s.flush();
    EXPECT_EQ(s.writeStats().writes, 0u) << "a flush only asks";
    // `dirty` tells of changes that no flush has covered yet. It is already false here although
    // nothing has reached the disk.
    EXPECT_FALSE(s.dirty());
    eng.frames(1);
    EXPECT_EQ(s.writeStats().writes, 1u);
    EXPECT_EQ(s.writeStats().fsyncs, 2u) << "the file and its folder";
    EXPECT_EQ(disk(), 1);
    EXPECT_EQ(KeyValueStore(eng.dataDir()).getInt("orangesKey"), 2) << "both flushes of the frame are on disk";

    s.setInt("Coins", 1);  // the same value: nothing changed
    s.flush();
    eng.frames(3);
    EXPECT_EQ(s.writeStats().writes, 1u);

    // This frame ends with a change in memory but no request, so the file keeps 1.
    s.setInt("Coins", 5);  // not flushed: waits for a flush, a pause or the quit
    eng.frames(1);
    EXPECT_EQ(disk(), 1);
    eng->applicationPause(true);
    EXPECT_EQ(disk(), 5) << "a pause writes at once";
    EXPECT_EQ(s.writeStats().writes, 2u);
}

TEST(DataFolder, AnalyticsNeverAppendsThroughAPlantedLink) {
    testing_support::TestEngine eng;
    auto victim = eng.dataDir() / "victim.txt";
    std::ofstream(victim) << "keep me";
    // The link must be in place before analytics starts, so that it is already there whenever the
    // log is first opened.
    fs::create_symlink(victim, eng.dataDir() / "analytics.log");
    engine::Log::clear();
    engine::Analytics::start();
    engine::Analytics::progressionStart("game");
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_EQ(engine::Log::count("was not recorded"), 1) << "one message for one failure, with its reason";
    EXPECT_TRUE(engine::Log::contains("it is a link", engine::LogLevel::Warning));
}

TEST(DataFolder, AnalyticsOnAFullDiskSaysWhyOnceAndKeepsWholeLines) {
    testing_support::TestEngine eng;
    auto log = eng.dataDir() / "analytics.log";
    engine::Log::clear();
    {
        // The limit cuts a line after 10 bytes at most, so the part already written has to be
        // taken back.
        DiskFullAfter full(10);  // room for part of one line
        engine::Analytics::start();
        engine::Analytics::progressionStart("game");
        engine::Analytics::progressionStart("game");
    }
    EXPECT_EQ(engine::Log::count("was not recorded"), 1);
    EXPECT_TRUE(engine::Log::contains(engine::errnoText(EFBIG), engine::LogLevel::Warning)) << "the reason, from errno";
    // A leftover fragment would run into the next event and make both unreadable.
    EXPECT_EQ(slurp(log), "") << "no torn line is left";
    // Recording resumes without another `start` once the disk has room. The log should then hold
    // this one event, so the whole file is parsed as a single JSON value.
    engine::Analytics::progressionStart("again");
    auto event = engine::Json::parse(slurp(log));
    EXPECT_EQ(event["name"], "again");
}
