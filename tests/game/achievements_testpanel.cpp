// The achievement test panel: each button sets its key's progress to 1 and rebuilds the panel beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementUIManager.h"
#include "game/achievements/Coin.h"
#include "tests/engine/TestEngine.h"

using game::AchievementManager;
using game::AchievementUIManager;
using game::Coin;
using testing_support::TestEngine;

namespace {

// Pairs a button's method name on Coin with the key it is meant to set. The first test also uses
// the method name as the achievement's name, so two entries must not share one.
const std::vector<std::pair<const char*, const char*>> kHandlers = {
    {"PlayAny", "any"},           {"PlayCroco", "croco"},          {"PlayMuscle", "muscle"},
    {"Points", "points"},         {"PointsCroco", "crocopoints"},  {"PointsMuscle", "musclepoints"},
    {"GetOranges", "oranges"},    {"UseMix", "mix"},               {"UseRevive", "revive"},
    {"UnlockArea", "area"},       {"CompleteAchievement", "achiv"}, {"GetCroco", "croco-tobbo"},
    {"GetMuscle", "muscle-tobbo"}, {"DoubleCrocs", "doublecroc"},   {"DoubleMuscles", "doublemuscle"},
};

// Joins the text without escaping, so a name or key holding a quote or backslash would break the
// scene's JSON.
std::string ach(const std::string& name, const std::string& key, int goal) {
    return R"({"achievementName": ")" + name + R"(", "achievementDescription": "", "currency": ")" + key +
           R"(", "goal": )" + std::to_string(goal) + "}";
}

// A registry, the test panel and (optionally) the shipped achievements panel, as the test scene holds them.
struct TestPanel {
    // Owns the scene that the three pointers below lead into, so they are good only as long as
    // this struct lives. A pointer stays null when the constructor leaves its part out.
    TestEngine eng;
    AchievementManager* registry = nullptr;
    AchievementUIManager* ui = nullptr;
    Coin* coin = nullptr;

    // The registry, when wanted, is written as the first root and the Canvas as the last. That is
    // why front() and back() find them below; without a registry both name the Canvas.
    TestPanel(const std::vector<std::string>& list, bool withRegistry = true, bool withPanel = true) {
        std::string items;
        for (auto& a : list) items += (items.empty() ? "" : ",") + a;
        std::string json = "[";
        if (withRegistry)
            json += R"({"name": "Registry", "components": [{"type": "AchievementManager", "achievements": [)" + items +
                    R"(], "notificationPrefab": "ui/AchievementToast", "notificationParent": "Registry/Toasts"}],
                       "children": [{"name": "Toasts", "components": [{"type": "Canvas"}]}]},)";
        json += R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Coin"}], "children": [)";
        if (withPanel) json += R"({"template": "ui/AchievementsPanel"})";
        json += "]}]";
        auto roots = eng.build(json);
        if (withRegistry) registry = roots.front()->getComponent<AchievementManager>();
        coin = roots.back()->getComponent<Coin>();
        // The object is looked up by name and used unchecked, so the panel template must keep an
        // object called "Achievements" that carries the panel component.
        if (withPanel) ui = roots.back()->find("Achievements")->getComponent<AchievementUIManager>();
    }
    // Presses a button as its binding does: by method name.
    void press(const char* method) {
        engine::Json result;
        std::string error;
        ASSERT_TRUE(coin->classInfo().invoke(coin, method, {}, result, error)) << method << ": " << error;
    }
    // Hands out a reference so that tests can write progress directly, past the registry's own
    // methods. An unknown name fails the test but still returns the first entry to keep the
    // reference valid, so the list must not be empty.
    AchievementManager::Achievement& get(const std::string& name) {
        for (auto& a : registry->achievements)
            if (a.achievementName == name) return a;
        ADD_FAILURE() << "no achievement " << name;
        return registry->achievements.front();
    }
    std::string summary() { return ui->achievementSummaryText->text; }
    size_t rows() {
        size_t n = 0;
        // Rows already marked for destruction can still be attached after a rebuild; counting them
        // would mix the old rows with the new.
        for (auto* c : ui->achievementListParent->children()) n += c->isMarkedForDestroy() ? 0 : 1;
        return n;
    }
};

}  // namespace

TEST(AchievementsTestPanel, EachButtonSetsItsKeyToOneAndRebuildsThePanel) {
    std::vector<std::string> list;
    // A goal of 5 lies above both the starting progress of 3 and the 1 that a press sets, so
    // nothing completes during the loop.
    for (auto& [method, key] : kHandlers) list.push_back(ach(method, key, 5));
    list.push_back(ach("orange", "orange", 5));  // the game's key, which "oranges" does not reach
    TestPanel p(list);
    // From 3, a press that added would give 4 and then 5, and one that missed its key would leave
    // 3. Only a set gives 1.
    for (auto& a : p.registry->achievements) a.currentProgress = 3;
    for (auto& [method, key] : kHandlers) {
        SCOPED_TRACE(method);
        p.press(method);
        p.press(method);  // a set, not an add
        EXPECT_EQ(p.get(method).currentProgress, 1);
        EXPECT_FALSE(p.get(method).isCompleted);
        p.eng.frames(1);
        EXPECT_EQ(p.rows(), list.size()) << "rebuilt";
    }
    EXPECT_EQ(p.get("orange").currentProgress, 3);
    // The fifteen handler entries and the extra "orange" make sixteen, none of them completed.
    EXPECT_EQ(p.summary(), "0/16");
}

TEST(AchievementsTestPanel, GoalOneCompletesWithItsToastAndAchivCountHigherGoalsNever) {
    // "First" and "Many" share a key and differ only in their goal, so the same presses complete
    // one and leave the other at 1 of 3.
    TestPanel p({ach("First", "any", 1), ach("Many", "any", 3), ach("Count", "achiv", 5), ach("Other", "mix", 1)});
    p.press("PlayAny");
    p.press("PlayAny");
    EXPECT_TRUE(p.get("First").isCompleted);
    EXPECT_FALSE(p.get("Many").isCompleted);
    EXPECT_EQ(p.get("Many").currentProgress, 1);
    EXPECT_EQ(p.get("Count").currentProgress, 1) << "the completion counted under achiv";
    EXPECT_TRUE(p.registry->IsDisplayingNotification()) << "its toast shows";
    EXPECT_EQ(p.summary(), "1/4");

    // The achiv button sets that key to 1; it completes nothing else.
    p.get("Count").currentProgress = 4;
    // Progress stands at 4 of 5 here: adding one would complete "Count", while a set takes it back
    // to 1.
    p.press("CompleteAchievement");
    EXPECT_EQ(p.get("Count").currentProgress, 1);
    EXPECT_FALSE(p.get("Other").isCompleted);
}

TEST(AchievementsTestPanel, ResetCoinLogsAndZeroesOpenCoinAchievements) {
    TestPanel p({ach("Open", "coin", 10), ach("Done", "COIN", 2), ach("Else", "mix", 10)});
    p.get("Open").currentProgress = 7;
    // Reaches the goal of 2 through the registry, so "Done" is truly completed and not just given
    // a number. The reset below has to leave it alone for that reason.
    p.registry->PlusProgress("COIN", 2);
    p.get("Else").currentProgress = 4;
    // Emptied so that the message checked below can only come from the press.
    engine::Log::clear();
    p.press("ResetCoin");
    EXPECT_TRUE(engine::Log::contains("vihg", engine::LogLevel::Info));
    EXPECT_EQ(p.get("Open").currentProgress, 0);
    EXPECT_EQ(p.get("Done").currentProgress, 2);
    EXPECT_TRUE(p.get("Done").isCompleted);
    EXPECT_EQ(p.get("Else").currentProgress, 4);
    EXPECT_EQ(p.summary(), "1/3") << "rebuilt";
}

TEST(AchievementsTestPanel, WithoutRegistryNothingWithoutPanelStillReports) {
    {
        TestPanel p({}, false, true);
        // A text that no rebuild would write: if the press refreshed the panel without a registry,
        // this marker would be gone.
        p.ui->achievementSummaryText->setText("as before");
        p.press("PlayAny");
        EXPECT_EQ(p.summary(), "as before");
    }
    {
        // With no panel, ui is null, so summary() and rows() must not be called in this block.
        TestPanel p({ach("A", "mix", 3)}, true, false);
        p.press("UseMix");
        EXPECT_EQ(p.get("A").currentProgress, 1);
    }
}
