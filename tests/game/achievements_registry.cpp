/*
 * Builds a registry from scene JSON, feeds it reports, saves, loads and store resets, and reads
 * the results from its achievements list, the key-value store and the toasts on screen. Reports
 * find achievements by currency key, while the store uses the achievement's name with the suffixes
 * _progress and _completed. Values to be loaded must be in the store before the registry starts,
 * because the load at start overwrites memory. Loops that need a registry make a new TestEngine
 * per case, so stored keys and the long-lived registry do not leak into the next one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementNotification.h"
#include "tests/engine/TestEngine.h"

using game::AchievementManager;
using testing_support::TestEngine;

namespace {

// One achievement as scene data writes it.
std::string ach(const std::string& name, const std::string& key, int goal) {
    return R"({"achievementName": ")" + name + R"(", "achievementDescription": "d )" + name + R"(", "currency": ")" +
           key + R"(", "goal": )" + std::to_string(goal) + "}";
}

// The "Toasts" child is there in both cases; withToasts decides whether the manager is given a
// prefab and told to put toasts under that child.
std::string registry(const std::vector<std::string>& list, bool withToasts = false) {
    std::string items;
    for (auto& a : list) items += (items.empty() ? "" : ",") + a;
    std::string toasts = withToasts ? R"(, "notificationPrefab": "ui/AchievementToast", "notificationParent": "Registry/Toasts")"
                                    : "";
    return R"({"name": "Registry", "components": [{"type": "AchievementManager", "achievements": [)" + items + "]" +
           toasts + R"(}], "children": [{"name": "Toasts", "components": [{"type": "Canvas"}]}]})";
}

AchievementManager* makeRegistry(TestEngine& eng, const std::vector<std::string>& list, bool withToasts = false) {
    auto roots = eng.build(registry(list, withToasts));
    return roots.empty() ? nullptr : roots[0]->getComponent<AchievementManager>();
}

// Names on the toasts that exist now, in creation order.
std::vector<std::string> toastNames() {
    std::vector<std::string> out;
    for (auto* n : engine::findAll<game::AchievementNotification>())
        if (n->achievementNameText) out.push_back(n->achievementNameText->text);
    return out;
}

}  // namespace

// ---- set and add against goals -------------------------------------------------------------------------------

struct ReportCase {
    const char* label;
    int goal;
    std::vector<std::pair<char, int>> reports;  // 's' set, 'a' add, 'r' reset
    int progress;
    bool completed;
};

TEST(AchievementsRegistry, ReportsAgainstGoals) {
    // Set and add share their ending: progress above the goal is held there, and reaching the goal
    // completes. There is no lower limit, so 5 - 7 gives -2. Reset differs by storing the number
    // as it is: 40 stays 40 against a goal of 10, and the achievement stays open.
    const std::vector<ReportCase> cases = {
        {"set exactly the goal completes", 10, {{'s', 10}}, 10, true},
        {"set one below stays open", 10, {{'s', 9}}, 9, false},
        {"set above is held at the goal", 10, {{'s', 50}}, 10, true},
        {"set lower lowers the progress", 10, {{'s', 8}, {'s', 3}}, 3, false},
        {"adds accumulate", 10, {{'a', 4}, {'a', 5}}, 9, false},
        {"an overshooting add stops at the goal", 10, {{'a', 4}, {'a', 50}}, 10, true},
        {"goal 0 completes on a set of 0", 0, {{'s', 0}}, 0, true},
        {"goal 0 completes on an add of 0", 0, {{'a', 0}}, 0, true},
        {"a negative add lowers the progress", 10, {{'a', 5}, {'a', -7}}, -2, false},
        {"reset sets without completing", 10, {{'a', 2}, {'r', 40}}, 40, false},
        {"after completion set, add and reset change nothing", 5,
         {{'a', 5}, {'s', 1}, {'a', 100}, {'r', 0}}, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TestEngine eng;
        auto* m = makeRegistry(eng, {ach("A", "points", c.goal)});
        ASSERT_NE(m, nullptr);
        for (auto [kind, amount] : c.reports) {
            if (kind == 's') m->AddProgress("points", amount);
            else if (kind == 'a') m->PlusProgress("points", amount);
            else m->ResetProgress("points", amount);
        }
        EXPECT_EQ(m->achievements[0].currentProgress, c.progress);
        EXPECT_EQ(m->achievements[0].isCompleted, c.completed);
    }
}

TEST(AchievementsRegistry, AddWrapsAroundAt32BitsWithoutOverflow) {
    TestEngine eng;
    eng->store().setInt("Big_progress", INT_MAX - 1);
    auto* m = makeRegistry(eng, {ach("Big", "mix", INT_MAX)});
    ASSERT_NE(m, nullptr);
    // A wider sum would be 2147483651, which the goal would cut to INT_MAX and complete. Wrapping
    // first leaves a negative number below the goal, so the achievement stays open.
    m->PlusProgress("mix", 5);  // INT_MAX - 1 + 5 wraps to INT_MIN + 3
    EXPECT_EQ(m->achievements[0].currentProgress, INT_MIN + 3);
    EXPECT_FALSE(m->achievements[0].isCompleted);
    m->PlusProgress("mix", INT_MAX);  // back up: INT_MIN + 3 + INT_MAX = 2, still open
    EXPECT_EQ(m->achievements[0].currentProgress, 2);
}

TEST(AchievementsRegistry, KeysMatchIgnoringCase) {
    struct Case {
        const char* currency;
        const char* key;
        bool match;
    };
    // Case folding covers accented Latin and Cyrillic letters as well as ASCII, but the dotless
    // "ı" is not an "i". The whole key has to match, spaces are not trimmed, and an empty currency
    // matches nothing, not even an empty key, so an achievement without a currency gets no
    // reports.
    const std::vector<Case> cases = {
        {"points", "points", true},     {"points", "POINTS", true},   {"Croco-Tobbo", "croco-tobbo", true},
        {"points", "point", false},     {"points", "pointsx", false}, {"points", " points", false},
        {"", "", false},                {"", "points", false},        {"ÉTÉ", "été", true},
        {"МИКС", "микс", true},         {"mix", "mıx", false},        {"doublecroc", "doublecrocs", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AchievementManager::KeysMatch(c.currency, c.key), c.match) << c.currency << " / " << c.key;

    TestEngine eng;
    auto* m = makeRegistry(eng, {ach("A", "Revive", 2)});
    m->PlusProgress("REVIVE", 1);
    m->PlusProgress("revive", 1);
    EXPECT_TRUE(m->achievements[0].isCompleted);
}

TEST(AchievementsRegistry, TwoAchievementsOnOneKeyBothAdvanceInListOrder) {
    TestEngine eng;
    auto* m = makeRegistry(eng, {ach("Small", "revive", 1), ach("Other", "mix", 1), ach("Large", "revive", 3)},
                           true);
    // Both "revive" entries take the same report: Small reaches 1 of 1 and Large 1 of 3. The 5
    // that follows would bring Large to 6 and is held at 3, while Small no longer moves.
    m->PlusProgress("revive", 1);
    EXPECT_TRUE(m->achievements[0].isCompleted);
    EXPECT_EQ(m->achievements[1].currentProgress, 0);
    EXPECT_EQ(m->achievements[2].currentProgress, 1);
    m->PlusProgress("revive", 5);
    EXPECT_EQ(m->achievements[0].currentProgress, 1) << "a completed achievement ignores later reports";
    EXPECT_TRUE(m->achievements[2].isCompleted);
    EXPECT_EQ(m->achievements[2].currentProgress, 3);
}

// ---- the "achiv" cascade -------------------------------------------------------------------------------------

TEST(AchievementsRegistry, AchivCascadeQueuesToastsAheadOfTheirCause) {
    TestEngine eng;
    // One report completes A and B; "achiv" achievements count completions, each queued ahead of its cause.
    auto* m = makeRegistry(eng,
                           {ach("A", "points", 10), ach("B", "points", 5), ach("First", "achiv", 1),
                            ach("Three", "achiv", 3)},
                           true);
    m->AddProgress("points", 10);
    // A completes -> achiv+1 completes First (achiv+1 more: Three at 2) -> First shown, A queued; B completes ->
    // achiv+1: Three completes (achiv+1 again, nobody open) -> Three queued before B.
    EXPECT_EQ(toastNames(), (std::vector<std::string>{"First"})) << "the first toast shows at once";
    EXPECT_TRUE(m->achievements[3].isCompleted);
    // The three counts come from First, A and B. Three's own completion reports one more, which
    // cannot reach it because it is already complete.
    EXPECT_EQ(m->achievements[3].currentProgress, 3);
    std::vector<std::string> shown = {"First"};
    for (int i = 0; i < 3; ++i) {
        // Long enough for the next queued toast to appear. The list is in creation order, so its
        // last entry is the newest toast even if an older one is still there.
        eng.seconds(2.3);
        auto now = toastNames();
        ASSERT_FALSE(now.empty());
        shown.push_back(now.back());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "A", "Three", "B"}));
}

TEST(AchievementsRegistry, ReportBeforeStartCountsWithoutToastAndLoadOverwrites) {
    TestEngine eng;
    eng->store().setInt("Early_progress", 1);
    std::string data = registry({ach("Early", "mix", 2), ach("Count", "achiv", 1)}, true);
    // Goes in right after the opening brace and makes the root inactive, which holds back the
    // start, and with it the load and the toasts, until setActive(true).
    data.insert(1, R"("active": false, )");
    auto roots = eng.build(data);
    ASSERT_EQ(roots.size(), 1u);
    auto* m = roots[0]->getComponent<AchievementManager>();
    m->PlusProgress("mix", 5);
    EXPECT_TRUE(m->achievements[0].isCompleted) << "counted in memory";
    EXPECT_EQ(m->achievements[1].currentProgress, 0) << "no \"achiv\" count before the start";
    EXPECT_EQ(m->QueuedNotifications(), 0u);
    EXPECT_FALSE(m->IsDisplayingNotification());
    roots[0]->setActive(true);
    eng.frames(1);
    EXPECT_EQ(m->achievements[0].currentProgress, 1) << "the load at start overwrites";
    EXPECT_FALSE(m->achievements[0].isCompleted);
    EXPECT_TRUE(toastNames().empty());
}

// ---- stored keys -----------------------------------------------------------------------------------------------

TEST(AchievementsRegistry, LoadReadsOnlyOneAsCompletedAndDoesNotClamp) {
    struct Case {
        int storedProgress;
        int storedCompleted;
        bool completed;
    };
    // Completed is set by a stored 1 and by no other number here, and it is not worked out from
    // the progress: 3 of 10 with a 1 loads as complete, 99 of 10 with a 0 loads as open.
    const std::vector<Case> cases = {{3, 1, true}, {3, 2, false}, {3, 0, false}, {3, -1, false}, {99, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedProgress) + "/" + std::to_string(c.storedCompleted));
        TestEngine eng;
        eng->store().setInt("Saver_progress", c.storedProgress);
        eng->store().setInt("Saver_completed", c.storedCompleted);
        auto* m = makeRegistry(eng, {ach("Saver", "ice", 10)}, true);
        EXPECT_EQ(m->achievements[0].currentProgress, c.storedProgress);
        EXPECT_EQ(m->achievements[0].isCompleted, c.completed);
        EXPECT_TRUE(toastNames().empty()) << "loading runs no completion step";
        if (!c.completed) {
            m->PlusProgress("ice", 0);  // progress already at or above the goal completes on the next add
            EXPECT_EQ(m->achievements[0].isCompleted, c.storedProgress >= 10);
        }
    }
}

TEST(AchievementsRegistry, SaveWritesBothKeysPerAchievementAndFlushes) {
    TestEngine eng;
    auto* m = makeRegistry(eng, {ach("Alpha", "mix", 2), ach("", "revive", 5), ach("Alpha", "claw", 9)});
    m->PlusProgress("mix", 2);
    m->PlusProgress("revive", 3);
    m->PlusProgress("claw", 4);
    // Reports between saves stay in memory.
    EXPECT_FALSE(eng->store().hasKey("Alpha_progress"));
    m->SaveAllAchievements();
    EXPECT_FALSE(eng->store().dirty()) << "the save flushes";
    // The flush asks for a write and this call performs it; without it the second store, which
    // reads from the data directory, would not see the saved values.
    eng->store().writeRequested();  // the frame's end
    engine::KeyValueStore onDisk(eng.dataDir());
    EXPECT_EQ(onDisk.getInt("_progress", -1), 3) << "an empty name stores under the bare suffix";
    EXPECT_EQ(onDisk.getInt("_completed", -1), 0);
    EXPECT_EQ(onDisk.getInt("Alpha_progress", -1), 4) << "the later of two same-named achievements wins";
    EXPECT_EQ(onDisk.getInt("Alpha_completed", -1), 0);
    // The first Alpha had completed at 2. After the load it holds the other one's 4, above its own
    // goal, since loading does not clamp.
    m->LoadAllAchievements();
    EXPECT_EQ(m->achievements[0].currentProgress, 4) << "both read the same keys";
    EXPECT_EQ(m->achievements[2].currentProgress, 4);
}

TEST(AchievementsRegistry, ProgressResetStartsAgainFromTheEmptyStore) {
    TestEngine eng;
    auto* m = makeRegistry(eng, {ach("Reviver", "revive", 1), ach("Mixer", "mix", 10)});
    m->PlusProgress("revive", 1);
    m->PlusProgress("mix", 4);
    m->SaveAllAchievements();
    m->PlusProgress("mix", 2);  // unsaved
    // The settings screen's reset: every key goes, then the title loads; the registry lives on.
    eng->store().deleteAll();
    eng->store().flush();
    // No load is asked for here: the registry notices during the frame that the store has lost its
    // keys, and clears its memory. Without that the next save would write the old progress back.
    eng.frames(1);
    EXPECT_FALSE(m->achievements[0].isCompleted);
    EXPECT_EQ(m->achievements[1].currentProgress, 0);
    m->SaveAllAchievements();
    EXPECT_EQ(eng->store().getInt("Reviver_completed", -1), 0);
    EXPECT_EQ(eng->store().getInt("Mixer_progress", -1), 0);
    // Also when the next save comes before any frame.
    m->PlusProgress("mix", 3);
    m->SaveAllAchievements();
    eng->store().deleteAll();
    // With no frame since the deletion, the save itself has to notice the reset before it writes,
    // or the 3 held in memory would return to the store.
    m->SaveAllAchievements();
    EXPECT_EQ(eng->store().getInt("Mixer_progress", -1), 0);
    // The completed flag has to be cleared along with the progress, because a completed
    // achievement ignores reports.
    m->PlusProgress("revive", 1);
    EXPECT_TRUE(m->achievements[0].isCompleted) << "it can be earned again";
}

TEST(AchievementsRegistry, ProgressResetBeforeAnySaveAlsoStartsAgain) {
    struct Case {
        bool otherKeyWritten;  // the title's music player writes "modesKey" at every start
        bool reset;
        int progress;
    };
    // An empty store from the start is not a reset: only a store that held keys and lost them all is.
    for (const Case& c : std::vector<Case>{{true, true, 0}, {false, false, 2000}, {true, false, 2000}}) {
        SCOPED_TRACE(std::to_string(c.otherKeyWritten) + std::to_string(c.reset));
        TestEngine eng;
        // This one unrelated key is what makes deleteAll a loss the registry can see. In the
        // second case the store is empty from the start and stays so, and the unsaved 2000 has to
        // survive.
        if (c.otherKeyWritten) eng->store().setInt("modesKey", 1);
        auto* m = makeRegistry(eng, {ach("Scorer", "points", 2500)});
        m->AddProgress("points", 2000);  // in-game report, not yet saved
        eng.frames(1);
        if (c.reset) eng->store().deleteAll();
        eng.frames(2);
        EXPECT_EQ(m->achievements[0].currentProgress, c.progress);
        m->SaveAllAchievements();
        EXPECT_EQ(eng->store().getInt("Scorer_progress", -1), c.progress);
    }
}

TEST(AchievementsRegistry, NewcomerDestroysItselfAndTheFirstStaysFoundByType) {
    TestEngine eng;
    auto* first = makeRegistry(eng, {ach("One", "mix", 3)});
    auto* second = makeRegistry(eng, {ach("One", "mix", 3)});
    ASSERT_NE(second, nullptr);
    // The newcomer is marked at once but exists until the frame ends, so second may be read here
    // and not after frames(1). The lookup by type already has to return the first one.
    EXPECT_TRUE(second->object().isMarkedForDestroy());
    EXPECT_EQ(engine::findFirst<AchievementManager>(), first);
    eng.frames(1);
    EXPECT_EQ(engine::findAll<AchievementManager>().size(), 1u);
    EXPECT_EQ(first->object().sceneHandle(), 0) << "kept alive across loads";
}
