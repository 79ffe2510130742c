// The key-value store: unflushed writes, atomic flush, a crash before flushing, a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/TestEngine.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

TEST(Store, ReadsSeeUnflushedWritesAndOnlyFlushedValuesSurviveADrop) {
    auto dir = testing_support::makeTempDir("store");
    {
        KeyValueStore s(dir);
        s.setInt("Coins", 10);
        s.setFloat("lastPushMagnitude", 0.25f);
        EXPECT_EQ(s.getInt("Coins"), 10);
        EXPECT_TRUE(s.flush());
        s.setInt("Coins", 99);  // never flushed: as if the program were killed here
        s.setInt("orangesKey", 5);
        EXPECT_EQ(s.getInt("Coins"), 99);
    }
    KeyValueStore again(dir);
    EXPECT_EQ(again.getInt("Coins"), 10);
    EXPECT_FLOAT_EQ(again.getFloat("lastPushMagnitude"), 0.25f);
    EXPECT_FALSE(again.hasKey("orangesKey"));
    EXPECT_FALSE(fs::exists(dir / "store.json.tmp"));
    fs::remove_all(dir);
}

TEST(Store, TypesDefaultsDeleteAndDeleteAll) {
    KeyValueStore s;  // in memory
    EXPECT_EQ(s.getInt("missing", 7), 7);
    s.setFloat("f", 1.5f);
    EXPECT_EQ(s.getInt("f", 3), 3) << "a float is not read as an int";
    s.setInt("i", 2);
    s.deleteKey("i");
    EXPECT_FALSE(s.hasKey("i"));
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("f"));
}

TEST(Store, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
    auto dir = testing_support::makeTempDir("store-damaged");
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"torn", "{\"version\": 1, \"values\": {\"Coins\": 1"},
                 {"wrong type", "{\"version\": 1, \"values\": {\"Coins\": \"lots\"}}"},
                 {"not an object", "[1, 2, 3]"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        std::ofstream(dir / "store.json") << c.text;
        engine::Log::clear();
        KeyValueStore s(dir);
        EXPECT_FALSE(s.hasKey("Coins"));
        EXPECT_TRUE(engine::Log::contains("is damaged", engine::LogLevel::Warning));
        bool asideFound = false;
        for (auto& e : fs::directory_iterator(dir))
            asideFound |= e.path().filename().string().rfind("store.json.damaged-", 0) == 0;
        EXPECT_TRUE(asideFound);
        s.setInt("Coins", 3);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(KeyValueStore(dir).getInt("Coins"), 3);
    }
    fs::remove_all(dir);
}
