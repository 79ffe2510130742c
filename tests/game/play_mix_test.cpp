/*
 * Checks the counter of mixes kept by MixManager through its three outlets: the label, the pair of
 * icons and the value under "mixesKey". A table runs one stored value and at most one change per
 * case, then reads the result back from disk. Two further tests cover a second counter in the same
 * engine and a counter with no label or icons.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/play/MixManager.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

namespace {

// The tests reach these objects by position: 0 is the label, 1 and 2 are the icons and 3 holds the
// MixManager. Keep the order when adding objects.
const char* kMixScene = R"([
  {"name": "Label", "components": [{"type": "Text", "text": "?"}]},
  {"name": "Reward", "active": true}, {"name": "Available", "active": true},
  {"name": "Mix", "components": [{"type": "MixManager", "mixesCount": "Label", "rewardMix": "Reward",
                                  "availableMix": "Available"}]}])";

struct MixCase {
    const char* name;
    bool stored;
    int storedValue;
    int add;       // AddMixes argument, 0: none
    int decrease;  // DecreaseMixes argument, 0: none
    const char* label;
    bool rewardIcon;
    bool storedAfter;  // whether "mixesKey" is on disk afterwards
};

class MixTable : public ::testing::TestWithParam<MixCase> {};

}  // namespace

TEST_P(MixTable, LabelIconsAndStore) {
    const MixCase& c = GetParam();
    TestEngine eng;
    // Stored before the scene is built, so the counter finds the value when it comes up.
    if (c.stored) eng->store().setInt("mixesKey", c.storedValue);
    auto roots = eng.build(kMixScene);
    auto* mm = roots[3]->getComponent<MixManager>();
    if (c.add) mm->AddMixes(c.add);
    if (c.decrease) mm->DecreaseMixes(c.decrease);
    EXPECT_EQ(roots[0]->getComponent<engine::Text>()->getText(), c.label);
    // Exactly one icon shows. The reward icon stands for a count of zero or less, the other for at
    // least one mix left.
    EXPECT_EQ(roots[1]->activeSelf(), c.rewardIcon);
    EXPECT_EQ(roots[2]->activeSelf(), !c.rewardIcon);
    // Every change is flushed, so it reaches the disk at the end of the frame.
    eng->store().writeRequested();
    // A second store opened on the same folder sees what was written to disk, not what the
    // engine's store holds in memory.
    engine::KeyValueStore disk(eng.dataDir());
    EXPECT_EQ(disk.hasKey("mixesKey"), c.storedAfter);
    if (c.storedAfter) {
        EXPECT_EQ(disk.getInt("mixesKey"), mm->Mixes());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counter, MixTable,
    ::testing::Values(MixCase{"Absent", false, 0, 0, 0, "0", true, false},
                      MixCase{"OneSpent", true, 1, 0, 1, "0", true, true},
                      MixCase{"ZeroPlusThree", true, 0, 3, 0, "3", false, true},
                      MixCase{"Negative", true, -2, 0, 0, "-2", true, false},
                      MixCase{"TwoLeftOne", true, 2, 0, 1, "1", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixManagerTest, FirstCounterStaysHolderSecondShowsItsOwn) {
    TestEngine eng;
    eng->store().setInt("mixesKey", 2);
    auto roots = eng.build(kMixScene);
    auto more = eng.build(R"([{"name": "Label2", "components": [{"type": "Text"}]},
        {"name": "Mix2", "components": [{"type": "MixManager", "mixesCount": "Label2"}]}])");
    auto* first = roots[3]->getComponent<MixManager>();
    auto* second = more[1]->getComponent<MixManager>();
    EXPECT_EQ(MixManager::Instance.get(), first);
    EXPECT_FALSE(more[1]->isMarkedForDestroy());
    // Changes the first counter from 2 to 1. The second keeps the 2 it read when it was built,
    // since the counters do not follow each other.
    first->DecreaseMixes(1);
    EXPECT_EQ(roots[0]->getComponent<engine::Text>()->getText(), "1");
    EXPECT_EQ(more[0]->getComponent<engine::Text>()->getText(), "2");
    EXPECT_EQ(second->Mixes(), 2);
}

TEST(MixManagerTest, MissingLabelAndIconsAreLoggedNotFatal) {
    TestEngine eng;
    auto roots = eng.build(R"({"name": "Mix", "components": [{"type": "MixManager"}]})");
    roots[0]->getComponent<MixManager>()->AddMixes(1);
    // The count goes from 0 to 1 and is stored although there is no label to show it.
    EXPECT_EQ(eng->store().getInt("mixesKey"), 1);
    EXPECT_TRUE(engine::Log::contains("mixesCount", engine::LogLevel::Warning));
}
