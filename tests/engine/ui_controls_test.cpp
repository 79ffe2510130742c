// Buttons, sliders, toggles, panel groups, rectangles and the scrolling list.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/TestEngine.h"
#include "tests/engine/ui_support.h"

using namespace engine;
using testing_support::TestEngine;
using uitest::calls;

namespace {

using Calls = std::vector<std::string>;

// Canvas units from the centre (y up) to screen pixels at 540 x 960.
Vec2 screenAt(float x, float y) { return {270 + x * 0.5f, 480 - y * 0.5f}; }

// The scene the control tests share. Every bound method goes to Probe, which writes its calls into
// one list, so a test can check both what ran and in which order. Push has two bindings, so one
// change of its value makes two entries; Settings starts inactive to hold a toggle that has never
// been shown.
const char* kScene = R"([
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "RectTransform", "position": [0, 600], "size": [400, 160]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe", "method": "Hit"}]}]},
    {"name": "Push", "components": [{"type": "RectTransform", "position": [0, 0], "size": [800, 60]},
      {"type": "Image"},
      {"type": "Slider", "maxValue": 10, "value": 4, "fillRect": "Canvas/Push/Fill",
       "onValueChanged": [{"target": "Probe", "method": "OnValue"}, {"target": "Probe", "method": "OnChanged"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                                    "anchorMax": [1, 1], "size": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Sfx", "components": [{"type": "RectTransform", "position": [0, -400], "size": [120, 120]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": true, "checkmark": "Canvas/Sfx/Check",
       "onValueChanged": [{"target": "Probe", "method": "OnToggle"}]}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Settings", "active": false, "children": [
      {"name": "Late", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Toggle", "onValueChanged": [{"target": "Probe", "method": "OnToggle"}]}]}]}
  ]}])";

class UiControls : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::registerUiProbe();
        calls().clear();
        eng.build(kScene);
        ui = eng->module<UiModule>();
        calls().clear();
    }
    template <class T>
    T* at(const std::string& path) {
        // Gives null when the path or the component is missing. The tests use the result
        // unchecked, so a path has to match the scene above exactly.
        SceneObject* o = eng->world().findObject(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Takes canvas units from the centre, y up, as the scene's positions do, so tap(0, 600)
    // presses the middle of Go, at pixel (270, 180).
    void tap(float x, float y) {
        ui->pointerDown(0, screenAt(x, y));
        ui->pointerUp(0, screenAt(x, y));
    }
    TestEngine eng;
    UiModule* ui = nullptr;
};

}  // namespace

TEST_F(UiControls, ValuesReadFromDataNotifyNobody) {
    EXPECT_TRUE(calls().empty());
    EXPECT_FLOAT_EQ(at<Slider>("Canvas/Push")->value(), 4);
    EXPECT_TRUE(at<Toggle>("Canvas/Sfx")->isOn());
    // The value 4 out of 10 puts the right anchor at 0.4.
    EXPECT_FLOAT_EQ(at<RectTransform>("Canvas/Push/Fill")->anchorMax.x, 0.4f) << "the fill follows the value";
}

TEST_F(UiControls, ButtonListenersFromDataAndFromCodeAreKeptApart) {
    auto* b = at<Button>("Canvas/Go");
    b->addListener([] { calls().push_back("code 1"); });
    // The id is kept because a lambda cannot be compared; it is the way to remove this one
    // listener.
    uint64_t second = b->addListener([] { calls().push_back("code 2"); });
    SceneObject* owner = eng->world().createObject("Owner");
    // Bound to an owner, this listener goes when the owner is destroyed, without a call to remove
    // it.
    b->addListener([] { calls().push_back("owned"); }, owner);
    destroy(owner);
    eng.frames(1);

    struct Step {
        const char* what;
        std::function<void()> change;
        Calls expect;
    } steps[] = {
        {"data first, then code in order; a destroyed owner's listener is gone", [] {},
         {"probe.Hit", "code 1", "code 2"}},
        {"removing one by id", [&] { b->removeListener(second); }, {"probe.Hit", "code 1"}},
        {"removing the code's listeners leaves the data's", [&] { b->removeAllListeners(); }, {"probe.Hit"}},
        {"a button that does not react is not clicked", [&] { b->setInteractable(false); }, {}},
    };
    // The steps build on each other: no change is undone, so their order matters.
    for (auto& s : steps) {
        s.change();
        calls().clear();
        tap(0, 600);
        EXPECT_EQ(calls(), s.expect) << s.what;
    }
    EXPECT_EQ(b->graphic()->tint, b->disabledColor) << "the disabled look";
}

TEST_F(UiControls, AListenerThatRebindsTheButtonDuringItsClickTakesEffectNextClick) {
    auto* b = at<Button>("Canvas/Go");
    // The listener removes itself and "after" while the click is still running through them. The
    // first click therefore still reaches "after" and not "new"; the second reaches only "new"
    // beside the binding from data.
    b->addListener([b] {
        calls().push_back("rebinder");
        b->removeAllListeners();
        b->addListener([] { calls().push_back("new"); });
    });
    b->addListener([] { calls().push_back("after"); });
    tap(0, 600);
    EXPECT_EQ(calls(), (Calls{"probe.Hit", "rebinder", "after"})) << "the click ran on its copy of the lists";
    calls().clear();
    tap(0, 600);
    EXPECT_EQ(calls(), (Calls{"probe.Hit", "new"}));
}

TEST_F(UiControls, APanelGroupCanStopItsControlsReacting) {
    // The group sits on the canvas, an ancestor of Go, so it governs controls further down. The
    // button's own setting is not touched, which is why it works again as soon as the group allows
    // it.
    auto* group = eng->world().findObject("Canvas")->addComponent<PanelGroup>();
    group->interactable = false;
    tap(0, 600);
    EXPECT_TRUE(calls().empty());
    group->interactable = true;
    tap(0, 600);
    EXPECT_EQ(calls(), Calls{"probe.Hit"});
}

TEST_F(UiControls, ASliderNotifiesEveryChangeByCode) {
    auto* s = at<Slider>("Canvas/Push");
    std::vector<float> heard;
    s->addListener([&](float v) { heard.push_back(v); });
    struct Case {
        const char* what;
        std::function<void()> act;
        float value;
        // The cases run in order on one slider and each starts from the value the last one left.
        // Lowering the maximum to 2 cuts the 10 left by the clamp, which counts as a change; NaN
        // turns the 1 set silently into 0 and is reported too.
        Calls expect;
    } cases[] = {
        {"a new value", [&] { s->setValue(5); }, 5, {"probe.OnValue(5.00)", "probe.OnChanged"}},
        {"the same value again", [&] { s->setValue(5); }, 5, {}},
        {"beyond the range: clamped", [&] { s->setValue(99); }, 10, {"probe.OnValue(10.0)", "probe.OnChanged"}},
        {"a range that cuts the value", [&] { s->setMaxValue(2); }, 2, {"probe.OnValue(2.00)", "probe.OnChanged"}},
        {"without notifying", [&] { s->setValueWithoutNotify(1); }, 1, {}},
        {"not a number", [&] { s->setValue(std::nanf("")); }, 0, {"probe.OnValue(0.00)", "probe.OnChanged"}},
    };
    for (auto& c : cases) {
        calls().clear();
        c.act();
        EXPECT_FLOAT_EQ(s->value(), c.value) << c.what;
        EXPECT_EQ(calls(), c.expect) << c.what;
    }
    // Four entries for six cases: the repeated 5 and the silent 1 are missing.
    EXPECT_EQ(heard, (std::vector<float>{5, 10, 2, 0}));
}

TEST_F(UiControls, DraggingASliderSetsItsValueAlongTheTrack) {
    auto* s = at<Slider>("Canvas/Push");  // 800 wide, centred: from -400 to 400
    ui->pointerDown(0, screenAt(-200, 0));
    // From -400 to -200 is a quarter of the 800 wide track, so a quarter of 10.
    EXPECT_NEAR(s->value(), 2.5f, 0.02f) << "a press sets the value where it lands";
    ui->pointerMove(0, screenAt(200, 100));  // off the slider vertically: the drag goes on
    EXPECT_NEAR(s->value(), 7.5f, 0.02f);
    // Past the right end at 400 the value stays at the maximum.
    ui->pointerMove(0, screenAt(900, 0));
    EXPECT_FLOAT_EQ(s->value(), 10);
    ui->pointerUp(0, screenAt(900, 0));
    // The changes are 2.5, 7.5 and 10; the release at the same spot adds none.
    EXPECT_EQ(calls().size(), 6u) << "three changes, two bound calls each";
    EXPECT_FLOAT_EQ(at<RectTransform>("Canvas/Push/Fill")->anchorMax.x, 1.0f);
}

TEST_F(UiControls, AToggleNotifiesOnClicksAndOnCode) {
    auto* t = at<Toggle>("Canvas/Sfx");
    SceneObject* check = eng->world().findObject("Canvas/Sfx/Check");
    std::vector<bool> heard;
    t->addListener([&](bool on) { heard.push_back(on); });
    // The toggle starts on, so the first tap turns it off and hides the checkmark object.
    tap(0, -400);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->activeSelf());
    // The tap has already turned it off, so this adds nothing to either list.
    t->setIsOn(false);  // no change
    t->setIsOn(true);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_EQ(calls(), (Calls{"probe.OnToggle(off)", "probe.OnToggle(on)"}));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(UiControls, AControlOnAPanelNotYetShownStillNotifiesWhenCodeSetsIt) {
    // Settings is inactive from the start, so the notification cannot depend on the toggle having
    // been active first.
    at<Toggle>("Canvas/Settings/Late")->setIsOn(true);
    EXPECT_EQ(calls(), Calls{"probe.OnToggle(on)"});
}

TEST_F(UiControls, RectangleSizesAreReadableAndWritableWhateverTheAnchors) {
    auto* fill = at<RectTransform>("Canvas/Push/Fill");  // stretched over the slider, right anchor at 0.4
    EXPECT_FLOAT_EQ(fill->height(), 60);
    // The anchors cover 0.4 of the slider's 800 units, which makes 320.
    EXPECT_FLOAT_EQ(fill->width(), 320);
    fill->setHeight(90);
    EXPECT_FLOAT_EQ(fill->height(), 90);
    // For stretched anchors, size holds what is added to their span: 90 wanted less the 60 of the
    // slider.
    EXPECT_FLOAT_EQ(fill->size.y, 30) << "beyond the anchors' span";
    auto* go = at<RectTransform>("Canvas/Go");
    go->setWidth(500);
    EXPECT_FLOAT_EQ(go->width(), 500);
    UiRect r = go->canvasRect();
    // The canvas is 1080 x 1920 units with its origin at the bottom left, and the rectangle is
    // given by its lower left corner. Go is centred at (540, 1560) and measures 500 x 160, hence
    // (290, 1480).
    EXPECT_FLOAT_EQ(r.x, 540 - 250);
    EXPECT_FLOAT_EQ(r.y, 960 + 600 - 80);
}

TEST(UiCanvas, TheReferenceSizeScalesToTheScreen) {
    // A match of 0 follows the width and 1 the height, against 1080 x 1920. At 540 x 1920 the two
    // ratios are 0.5 and 1; a match of 0.5 gives their geometric mean, the square root of 0.5, and
    // not 0.75.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {{540, 960, 0.5f, 0.5f}, {1080, 1920, 0.5f, 1}, {1080, 1920, 0, 1}, {540, 1920, 0, 0.5f},
                 {540, 1920, 1, 1}, {540, 1920, 0.5f, 0.70710678f}};
    for (auto& c : cases) {
        testing_support::TestEngineOptions o;
        o.width = c.w;
        o.height = c.h;
        TestEngine eng(o);
        auto roots = eng.build(R"({"name": "C", "components": [{"type": "Canvas"}]})");
        ASSERT_EQ(roots.size(), 1u);
        auto* canvas = roots[0]->getComponent<Canvas>();
        canvas->match = c.match;
        EXPECT_NEAR(canvas->scale(), c.scale, 1e-5) << c.w << "x" << c.h << " match " << c.match;
        // Going to canvas units and back has to return the same pixel at every scale.
        Vec2 back = canvas->toScreen(canvas->toCanvas({10, 20}));
        EXPECT_NEAR(back.x, 10, 1e-3);
        EXPECT_NEAR(back.y, 20, 1e-3);
    }
}

namespace {

// A view 1000 tall holding a list of 10 rows of 200, stacked by a layout; each row is a button.
std::string listScene() {
    // Each row passes its own number to the probe, so a recorded call tells which row was clicked.
    std::string rows;
    for (int i = 0; i < 10; ++i) {
        if (i) rows += ",";
        rows += R"({"name": "Row)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform",
          "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 200]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Probe", "method": "HitWith", "argument": )" +
                std::to_string(i) + "}]}]}";
    }
    // The content hangs from the top edge of the view, with anchors and pivot at the top, and is
    // 2000 tall, the height of ten rows of 200. That leaves 1000 units to scroll in a view of
    // 1000.
    return R"([{"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform", "size": [800, 1000]}, {"type": "Image"},
          {"type": "ScrollList", "content": "Canvas/View/Content"}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
            "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 2000]},
            {"type": "VerticalLayout"}], "children": [)" + rows + "]}]}]}]";
}

}  // namespace

TEST(UiScrollList, ContentTallerThanItsViewScrollsByDragAndWheelWithinItsLimits) {
    uitest::registerUiProbe();
    TestEngine eng;
    eng.build(listScene());
    calls().clear();
    UiModule* ui = eng->module<UiModule>();
    auto* list = eng->world().findObject("Canvas/View")->getComponent<ScrollList>();
    // Names the object under a point in canvas units, or "-" when nothing takes the hit. Scrolling
    // is checked this way by which row has moved under a fixed point.
    auto hitName = [&](float x, float y) {
        SceneObject* o = ui->hitTest(screenAt(x, y));
        return o ? o->name() : std::string("-");
    };
    // The view spans y -500..500: rows 0 to 4 show, row 5 and on are cut off below.
    EXPECT_EQ(hitName(0, 400), "Row0");
    EXPECT_EQ(hitName(0, -450), "Row4");
    EXPECT_EQ(hitName(0, -550), "-") << "a row outside the view takes no hits";

    // A drag up by 300 canvas units (150 pixels) that starts on a row scrolls and does not click it.
    ui->pointerDown(0, screenAt(0, 0));
    ui->pointerMove(0, screenAt(0, 150));
    ui->pointerMove(0, screenAt(0, 300));
    ui->pointerUp(0, screenAt(0, 300));
    EXPECT_TRUE(calls().empty());
    // The point is 50 below the view's top; with 300 scrolled that is 350 into the content, inside
    // the second row.
    EXPECT_EQ(hitName(0, 450), "Row1");
    // The position is a fraction of the range: 300 of 1000.
    EXPECT_NEAR(list->scrollPosition(), 0.3f, 1e-4);

    struct Case {
        float notches, position;
    } wheel[] = {{-3, 0.66f}, {-10, 1}, {+20, 0}};  // 120 units a notch; the range is 1000
    // The notches start from the 300 left by the drag: three down add 360, which makes 660. Ten
    // more would pass the end and stop at 1, and twenty back stop at 0.
    for (auto& c : wheel) {
        ui->wheel(screenAt(0, 0), c.notches);
        EXPECT_NEAR(list->scrollPosition(), c.position, 1e-4) << c.notches;
    }
    // The list is back at the top, so Row0 lies under the point. Moving 5 units is 2.5 pixels, too
    // little to become a drag.
    ui->pointerDown(0, screenAt(0, 400));
    ui->pointerUp(0, screenAt(0, 405));
    EXPECT_EQ(calls(), Calls{"probe.HitWith(0)"}) << "a small wobble is still a tap";
}
