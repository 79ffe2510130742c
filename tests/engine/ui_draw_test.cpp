// What the canvas puts into the frame's draw list.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// The title stretches between its anchors along the panel's top edge: size 0 in x adds nothing to
// the parent's 800 units, and pivot y 1 hangs its 120 units down from that edge. The inactive
// sibling has a text of its own, so drawing it would raise the text count to 2.
const char* kPanel = R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [{"type": "RectTransform", "size": [800, 600]},
                                   {"type": "Image", "color": [1, 0, 0, 1], "cornerRadius": 40},
                                   {"type": "PanelGroup"}], "children": [
    {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                      "pivot": [0.5, 1], "size": [0, 120]},
                                     {"type": "Text", "text": "Hello", "fontSize": 60, "alignment": "UpperLeft"}]},
    {"name": "Gone", "active": false, "components": [{"type": "RectTransform"},
                                                     {"type": "Text", "text": "hidden"}]}]}]}])";

}  // namespace

TEST(UiDraw, TheCanvasPaintsInScreenPixelsAndFollowsItsPanelsFade) {
    TestEngine eng;
    eng.build(kPanel);
    DrawList list;
    eng->module<RenderModule>()->buildDrawList(list);
    ASSERT_EQ(list.texts().size(), 1u) << "the inactive label is not drawn";
    // This refers into the list, which the second build below fills again, so the later checks
    // index the list afresh.
    const TextItem& t = list.texts()[0];
    EXPECT_EQ(t.text, "Hello");
    EXPECT_FLOAT_EQ(t.size, 30) << "60 canvas units at half scale";
    EXPECT_EQ(t.align, TextAlign::Left);
    EXPECT_EQ(t.valign, TextVAlign::Top);
    // The panel is 800 x 600 units in the middle: 400 x 300 pixels at (70, 330); the title spans its top.
    EXPECT_EQ(t.box, (Rect{70, 330, 400, 60}));
    ASSERT_FALSE(list.vertices().empty());
    EXPECT_FLOAT_EQ(list.vertices()[0].color.r, 1);

    // No frame runs between this change and the next build, so the build itself must read the
    // group's alpha. The title sets no colour of its own and comes out at 0.5.
    eng->world().findObject("Canvas/Panel")->getComponent<PanelGroup>()->alpha = 0.5f;
    eng->module<RenderModule>()->buildDrawList(list);
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_NEAR(list.texts()[0].color.a, 0.5f, 1e-4);
}

// A label's drop shadow is the same text under it, offset in canvas units and fading with the label; without a
// shadow colour the label draws alone.
TEST(UiDraw, ALabelsShadowReadsWhatTheLabelReads) {
    TestEngine eng;
    // Plain is half transparent and has no shadow colour, so the two labels give three texts:
    // Score's shadow, Score, then Plain.
    eng.build(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Score", "components": [{"type": "RectTransform", "size": [400, 100]},
        {"type": "Text", "text": "0", "color": "#FFFFFF", "shadowColor": "#00000080", "shadowOffset": [4, -6]}]},
      {"name": "Plain", "components": [{"type": "RectTransform", "size": [400, 100], "position": [0, -300]},
        {"type": "Text", "text": "plain", "color": "#FFFFFF80"}]}]}])");
    auto* score = eng->world().findObject("Canvas/Score")->getComponent<Text>();
    score->setText("1234");
    DrawList list;
    eng->module<RenderModule>()->buildDrawList(list);
    ASSERT_EQ(list.texts().size(), 3u);
    // The shadow comes first so that the label is painted over it.
    const TextItem &shadow = list.texts()[0], &label = list.texts()[1];
    EXPECT_EQ(shadow.text, "1234");
    EXPECT_EQ(label.text, "1234");
    EXPECT_FLOAT_EQ(shadow.box.x - label.box.x, 2) << "4 canvas units right at half scale";
    // Canvas y points up and screen y down, so the offset's -6 units become +3 pixels.
    EXPECT_FLOAT_EQ(shadow.box.y - label.box.y, 3) << "6 canvas units down";
    EXPECT_NEAR(shadow.color.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(label.color.r, 1);
    EXPECT_EQ(list.texts()[2].text, "plain");

    // The shadow's own alpha is 0x80 / 255, about 0.5; times the label's new 0.5 that gives 0.25.
    score->color = score->color.withAlpha(0.5f);
    eng->module<RenderModule>()->buildDrawList(list);
    EXPECT_NEAR(list.texts()[0].color.a, 0.25f, 0.01f) << "the shadow fades with its label";

    // Each build lists only its own texts, though it reuses the last build's strings.
    eng->world().findObject("Canvas/Plain")->setActive(false);
    score->setText("7");
    eng->module<RenderModule>()->buildDrawList(list);
    // Three texts less the hidden Plain. A leftover entry from the longer list before would show
    // up here.
    ASSERT_EQ(list.texts().size(), 2u);
    EXPECT_EQ(list.texts()[0].text, "7");
    EXPECT_EQ(list.texts()[1].text, "7");
}
