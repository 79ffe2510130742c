// The achievements panel: rows rebuilt from the registry, the content height and the completed/total summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/achievements/AchievementButtonHandler.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementUIManager.h"
#include "tests/engine/TestEngine.h"

using game::AchievementManager;
using game::AchievementUIManager;
using testing_support::TestEngine;

namespace {

// One achievement for the registry JSON. registryJson derives the rest from the name: "Open"
// becomes the key "k_Open" and the description "about Open", so two equal names would share a key
// and advance together. bar comes last and defaults to true, so {"A", 1} asks for a visible bar.
struct Def {
    std::string name;
    int goal;
    bool bar = true;
};

// Names are pasted in unescaped, so they must not hold a quote or a backslash. An empty vector
// gives an empty achievements array, which is still a registry, unlike passing withRegistry =
// false to Panel.
std::string registryJson(const std::vector<Def>& defs) {
    std::string list;
    for (const auto& d : defs)
        list += std::string(list.empty() ? "" : ",") + R"({"achievementName": ")" + d.name +
                R"(", "achievementDescription": "about )" + d.name + R"(", "currency": "k_)" + d.name +
                R"(", "icon": "achievements/star", "goal": )" + std::to_string(d.goal) +
                R"(, "showProgressBar": )" + (d.bar ? "true" : "false") + "}";
    return R"({"name": "Registry", "components": [{"type": "AchievementManager", "achievements": [)" + list + "]}]}";
}

// The shipped panel template inside a canvas, with or without a registry beside it.
struct Panel {
    TestEngine eng;
    AchievementManager* registry = nullptr;
    AchievementUIManager* ui = nullptr;

    // Without a registry, defs is ignored and the registry member stays null.
    explicit Panel(const std::vector<Def>& defs, bool withRegistry = true) {
        std::string canvas = R"({"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1080, 1920]}],
                                 "children": [{"template": "ui/AchievementsPanel"}]})";
        // The registry comes first in the array, so it is roots[0] when present, while the canvas
        // is the last root in both cases.
        auto roots = eng.build("[" + (withRegistry ? registryJson(defs) + "," : std::string()) + canvas + "]");
        if (withRegistry) registry = roots.at(0)->getComponent<AchievementManager>();
        ui = roots.back()->find("Achievements")->getComponent<AchievementUIManager>();
    }
    engine::SceneObject* content() { return ui->achievementListParent.get(); }
    float height() { return content()->getComponent<engine::RectTransform>()->height(); }
    std::string summary() { return ui->achievementSummaryText->text; }
    // Rows that stay after the frame.
    std::vector<engine::SceneObject*> rows() {
        std::vector<engine::SceneObject*> out;
        // Destroyed rows stay among the children until the frame ends. Skipping them lets a test
        // read the new rows right after a rebuild, with no frame in between.
        for (auto* c : content()->children())
            if (!c->isMarkedForDestroy()) out.push_back(c);
        return out;
    }
};

template <class T>
T* part(engine::SceneObject* row, const char* child) {
    engine::SceneObject* o = row->child(child);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

TEST(AchievementsPanel, RowsShowNameDescriptionProgressIconBarAndMark) {
    Panel p({{"Open", 10}, {"Done", 5}, {"NoBar", 4, false}, {"Zero", 0}});
    ASSERT_TRUE(p.registry && p.ui);
    // A reference to the live list, not a copy, so the edits below are what the panel reads.
    // Setting the fields by hand also bypasses the completion step: "Zero" has 0 of 0 yet stays
    // open, where a report of 0 would complete it.
    auto& list = p.registry->achievements;
    list[0].currentProgress = 3;
    list[1].currentProgress = 5;
    list[1].isCompleted = true;
    list[2].currentProgress = 2;
    p.ui->ToggleAchievementPanelOn();
    EXPECT_TRUE(p.ui->achievementPanel->activeSelf());

    // max, value and completedColour are compared when barShown is true; the row without a bar
    // skips them.
    struct Want {
        const char* progress;
        bool barShown;
        float max, value;
        bool completedColour;
        bool mark;
    };
    const std::vector<Want> want = {
        {"3/10", true, 10, 3, false, false},
        {"5/5", true, 5, 5, true, true},
        {"2/4", false, 0, 0, false, false},
        {"0/0", true, 0, 0, false, false},  // goal 0: an empty range, no division
    };
    auto rows = p.rows();
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(list[i].achievementName);
        const Want& w = want[i];
        EXPECT_EQ(part<engine::Text>(rows[i], "AchievementName")->text, list[i].achievementName);
        EXPECT_EQ(part<engine::Text>(rows[i], "AchievementDescription")->text, "about " + list[i].achievementName);
        EXPECT_EQ(part<engine::Text>(rows[i], "Progress")->text, w.progress);
        EXPECT_EQ(part<engine::Image>(rows[i], "Icon")->sprite.path, "achievements/star");
        auto* bar = part<engine::Slider>(rows[i], "ProgressBar");
        EXPECT_EQ(bar->object().activeSelf(), w.barShown);
        if (w.barShown) {
            EXPECT_FLOAT_EQ(bar->maxValue(), w.max);
            EXPECT_FLOAT_EQ(bar->value(), w.value);
            EXPECT_EQ(bar->fillRect->object().getComponent<engine::Image>()->color,
                      w.completedColour ? p.ui->completedColor : p.ui->incompleteColor);
        }
        EXPECT_EQ(rows[i]->child("CompletedImage")->activeSelf(), w.mark);
    }
    EXPECT_EQ(p.summary(), "1/4");

    // Nothing refreshes an open panel; the next rebuild shows the change, with a full bar in the completed colour.
    p.registry->PlusProgress("k_Open", 20);
    // The report takes "Open" from 3 to 23, held at the goal of 10, and completes it, but the
    // label keeps the text of the last rebuild.
    p.eng.frames(1);
    EXPECT_EQ(part<engine::Text>(p.rows()[0], "Progress")->text, "3/10");
    p.ui->UpdateAchievementUI();
    p.eng.frames(1);
    // The rebuild replaced the row objects, so the pointers in rows are dead after that frame and
    // the rows are fetched again.
    auto* bar = part<engine::Slider>(p.rows()[0], "ProgressBar");
    EXPECT_EQ(part<engine::Text>(p.rows()[0], "Progress")->text, "10/10");
    EXPECT_FLOAT_EQ(bar->normalizedValue(), 1);
    EXPECT_EQ(bar->fillRect->object().getComponent<engine::Image>()->color, p.ui->completedColor);
    EXPECT_EQ(p.summary(), "2/4");

    p.ui->ToggleAchievementPanelOff();
    EXPECT_FALSE(p.ui->achievementPanel->activeSelf());
}

TEST(AchievementsPanel, TwoRebuildsInOneFrameLeaveOneSetOfRows) {
    Panel p({{"A", 1}, {"B", 2}, {"C", 3}});
    // Something else placed under the list goes too.
    engine::world().createObject("Stray", p.content());
    // Opening the panel already rebuilds the list, so the explicit call after it is the second
    // rebuild before any frame has removed the first set.
    p.ui->ToggleAchievementPanelOn();
    p.ui->UpdateAchievementUI();
    p.eng.frames(1);
    auto rows = p.rows();
    ASSERT_EQ(rows.size(), 3u);
    // rows() hides children that are waiting for removal, so the raw child count is what shows
    // that the first set and "Stray" are really gone.
    EXPECT_EQ(p.content()->children().size(), 3u) << "the earlier rows were removed at the end of the frame";
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(part<engine::Text>(rows[i], "AchievementName")->text, std::string(1, char('A' + i)));
}

TEST(AchievementsPanel, ContentHeightAndSummaryFollowTheList) {
    struct Case {
        int count, completed;
        float height;
        const char* summary;
    };
    // Each row adds 290 to the height, with nothing extra for gaps or margins: 12 * 290 = 3480,
    // and an empty list gives 0. The height depends on the row count and not on how many are
    // completed.
    for (Case c : {Case{0, 0, 0, "0/0"}, Case{12, 3, 3480, "3/12"}, Case{12, 12, 3480, "12/12"}, Case{1, 0, 290, "0/1"}}) {
        SCOPED_TRACE(c.summary);
        std::vector<Def> defs;
        for (int i = 0; i < c.count; ++i) defs.push_back({"A" + std::to_string(i), 5});
        Panel p(defs);
        // A single report of 5 meets the goal of 5. Keys match as a whole, so "k_A1" leaves
        // "k_A10" and "k_A11" alone, and exactly c.completed achievements complete.
        for (int i = 0; i < c.completed; ++i) p.registry->PlusProgress("k_A" + std::to_string(i), 5);
        p.ui->ToggleAchievementPanelOn();
        p.eng.frames(1);
        EXPECT_EQ(p.rows().size(), size_t(c.count));
        EXPECT_FLOAT_EQ(p.height(), c.height);
        EXPECT_EQ(p.summary(), c.summary);
    }
}

TEST(AchievementsPanel, WithoutARegistryRowsGoAndHeightAndSummaryStay) {
    Panel p({}, false);
    EXPECT_TRUE(engine::Log::contains("no achievement registry", engine::LogLevel::Warning));
    // The row, the height 870 and the text "2/3" are planted so that the rebuild's effect can be
    // told apart: the children are cleared even with no registry to read, while height and summary
    // are left as they were.
    engine::world().createObject("OldRow", p.content());
    p.content()->getComponent<engine::RectTransform>()->setHeight(870);
    p.ui->achievementSummaryText->setText("2/3");
    p.ui->ToggleAchievementPanelOn();
    p.eng.frames(1);
    EXPECT_TRUE(p.ui->achievementPanel->activeSelf());
    EXPECT_TRUE(p.content()->children().empty());
    EXPECT_FLOAT_EQ(p.height(), 870);
    EXPECT_EQ(p.summary(), "2/3");
}

TEST(AchievementsPanel, WithoutASummaryLabelRowsAreStillBuilt) {
    Panel p({{"A", 1}, {"B", 1}});
    // With the label reference emptied, the rebuild has to skip the summary and still finish: two
    // rows and 2 * 290 = 580.
    p.ui->achievementSummaryText.reset();
    p.registry->PlusProgress("k_A", 1);
    p.ui->ToggleAchievementPanelOn();
    p.eng.frames(1);
    EXPECT_EQ(p.rows().size(), 2u);
    EXPECT_FLOAT_EQ(p.height(), 580);
}

TEST(AchievementsPanel, RowTemplateMissingAChildLogsItAndBuildsTheRest) {
    // The test brings its own asset folder so that it can supply an incomplete row template. The
    // star sprite is copied in because registryJson names it as the icon of each achievement.
    auto assets = testing_support::makeTempDir("rows");
    testing_support::writeFile(assets / "scenes" / "build.json", R"({"scenes": []})");
    std::filesystem::create_directories(assets / "sprites" / "achievements");
    std::filesystem::copy(testing_support::repoAssets() / "sprites" / "achievements" / "star.json",
                          assets / "sprites" / "achievements" / "star.json");
    // The six children but "Icon", and a "ProgressBar" without its fill.
    testing_support::writeFile(assets / "templates" / "rows" / "NoIcon.json", R"({"name": "Row",
        "components": [{"type": "RectTransform"}], "children": [
        {"name": "AchievementName", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "AchievementDescription", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "ProgressBar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "CompletedImage", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    testing_support::TestEngineOptions o;
    o.assets = assets;
    TestEngine eng(o);
    auto roots = eng.build("[" + registryJson({{"A", 2}, {"B", 1}}) + R"(,
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Ui", "components": [{"type": "AchievementUIManager", "achievementUIPrefab": "rows/NoIcon",
             "achievementListParent": "Canvas/List", "achievementListParentf": "Canvas/List"}]},
          {"name": "List", "components": [{"type": "RectTransform"}]}]}])");
    ASSERT_EQ(roots.size(), 2u);
    roots[0]->getComponent<AchievementManager>()->PlusProgress("k_B", 1);
    auto* ui = roots[1]->find("Ui")->getComponent<AchievementUIManager>();
    // Drops messages from the build, so the counts below belong to this one rebuild.
    engine::Log::clear();
    ui->PopulateAchievementUI();
    eng.frames(1);
    EXPECT_EQ(engine::Log::count("has no child 'Icon'"), 1) << "once per rebuild, not per row";
    EXPECT_TRUE(engine::Log::contains("rows/NoIcon", engine::LogLevel::Warning));
    auto rows = roots[1]->find("List")->children();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(part<engine::Text>(rows[1], "AchievementName")->text, "B");
    EXPECT_EQ(part<engine::Text>(rows[1], "Progress")->text, "1/1");
    EXPECT_FLOAT_EQ(part<engine::Slider>(rows[1], "ProgressBar")->value(), 1);
    EXPECT_TRUE(rows[1]->child("CompletedImage")->activeSelf());
    EXPECT_FALSE(rows[0]->child("CompletedImage")->activeSelf());
    EXPECT_FLOAT_EQ(roots[1]->find("List")->getComponent<engine::RectTransform>()->height(), 580);
}

TEST(AchievementsPanel, OlderButtonHandlerOpensItsPanelAndRebuildsWithoutTheSummary) {
    Panel p({{"A", 1}});
    auto roots = p.eng.build(R"([{"name": "OldButton", "components": [{"type": "AchievementButtonHandler",
                                  "achievementPanel": "OldPanel"}]}, {"name": "OldPanel", "active": false}])");
    ASSERT_EQ(roots.size(), 2u);
    auto more = std::vector<engine::SceneObject*>{roots[1]};
    auto* h = roots[0]->getComponent<game::AchievementButtonHandler>();
    // A marker text: a rebuild that wrote the summary would turn it into "0/1".
    p.ui->achievementSummaryText->setText("untouched");
    // The handler's own data names just the panel to show, yet the rows appear in p's list, so the
    // call also rebuilds the list of the UI manager already present.
    h->ToggleAchievementPanelOn();
    p.eng.frames(1);
    EXPECT_TRUE(more[0]->activeSelf());
    EXPECT_EQ(p.rows().size(), 1u);
    EXPECT_EQ(p.summary(), "untouched");
    h->ToggleAchievementPanelOff();
    EXPECT_FALSE(more[0]->activeSelf());
}

TEST(AchievementsPanel, TheWheelOverARowScrollsTheList) {
    std::vector<Def> defs;
    // Twelve rows are 3480 high, more than the canvas reference height of 1920, so there is
    // something to scroll.
    for (int i = 0; i < 12; ++i) defs.push_back({"A" + std::to_string(i), 5});
    Panel p(defs);
    p.ui->ToggleAchievementPanelOn();
    p.eng.frames(1);
    auto* list = p.content()->parent()->getComponent<engine::ScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
    // A negative amount moves down the list, which raises scrollPosition from 0.
    engine::uiModule()->wheel({270, 640}, -4);  // over a row, in the lower half of the screen
    EXPECT_GT(list->scrollPosition(), 0.1f);
    engine::uiModule()->wheel({270, 640}, 100);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}
