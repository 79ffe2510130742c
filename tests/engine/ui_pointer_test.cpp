// Hit-testing and pointer routing: what takes a press, where releases go, several fingers, enter and exit,
// and the runner's click / press / release.
#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/UiModule.h"
#include "tests/engine/TestEngine.h"
#include "tests/engine/ui_support.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// The screen is 540 x 960, half the reference size: one canvas unit is half a pixel. Positions below are canvas
// units from the centre, y up.
Vec2 screenAt(float x, float y) { return {270 + x * 0.5f, 480 - y * 0.5f}; }

// Builds the JSON of one object centred on (x, y). `components` is spliced in right after the
// RectTransform and `more` after the closed component array, so each must bring its own leading
// comma. The default Image gives the box a graphic that can be hit.
std::string box(const std::string& name, float x, float y, float w, float h,
                const std::string& components = R"(, {"type": "Image"})", const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "position": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + "," +
           std::to_string(h) + "]}" + components + "]" + more + "}";
}

// The click's argument is the length of the name, so the recorded call tells which button fired: A
// gives 1, BB 2, Over 4, Under 5. The empty PointerEntries is there for tests to add handlers to.
std::string button(const std::string& name, float x, float y, float w, float h) {
    return box(name, x, y, w, h,
               R"(, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "method": "HitWith", )"
               R"("argument": )" + std::to_string(name.size()) + R"(}]}, {"type": "PointerEntries"})");
}

// A back panel, two overlapping buttons (B drawn over A), a no-hit decal over A, a hidden panel over a button,
// and a panel group that takes no hits.
std::string scene() {
    // Later siblings lie on top, so the order of the children matters. In x, A covers -350 to -50
    // and BB -250 to 50, which leaves the strip from -350 to -250 to A and the decal. Back
    // stretches over the whole canvas and catches whatever the others let through.
    return R"([{"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "size": [0, 0]}, {"type": "Image"}]},
        )" + button("A", -200, 0, 300, 200) + "," + button("BB", -100, 0, 300, 200) + "," +
           box("Decal", -300, 0, 100, 100, R"(, {"type": "Image", "hitTest": false})") + "," +
           button("Under", 300, 0, 300, 200) + "," +
           R"({"name": "Hidden", "active": false, "children": [)" + button("Over", 300, 0, 300, 200) + "]}," +
           R"({"name": "Blocked", "components": [{"type": "PanelGroup", "takesHits": false}], "children": [)" +
           button("D", 300, 500, 300, 200) + "]}]}]";
}

// Each test gets its own engine with the scene freshly built, so moving or hiding objects in one
// test does not reach the next.
class UiPointer : public ::testing::Test {
protected:
    void SetUp() override {
        // The type has to be registered before the build, because the scene names UiProbe as a
        // component.
        uitest::registerUiProbe();
        // The list of calls is one static for the whole process and would still hold what an
        // earlier test recorded.
        uitest::calls().clear();
        eng.build(scene());
        ui = eng->module<UiModule>();
        ASSERT_NE(ui, nullptr);
    }
    // Returns a path, or "(none)" when nothing is hit, so that a failed check prints something
    // readable.
    std::string hitAt(float x, float y) {
        SceneObject* o = ui->hitTest(screenAt(x, y));
        return o ? o->path() : "(none)";
    }
    // The path must name an existing object: entries() and the tests use the result without a null
    // check.
    SceneObject* obj(const std::string& path) { return eng->world().findObject(path); }
    PointerEntries* entries(const std::string& path) { return obj(path)->getComponent<PointerEntries>(); }
    // Runs a runner command directly, without a script. The argument goes in both as the one-item
    // list and as the raw text; what the command prints is dropped. On failure the reason is left
    // in `error`.
    bool command(const std::string& name, const std::string& arg, std::string& error) {
        std::ostringstream out;
        CommandContext ctx{eng.get(), out, {arg}, arg};
        return eng->commands().find(name)->fn(ctx, error);
    }
    TestEngine eng;
    // Belongs to the engine; set in SetUp once the scene is built.
    UiModule* ui = nullptr;
};

}  // namespace

// The point for A alone, (-320, 80), is left of BB's edge at -250 and above the decal, which ends
// at y 50. The point off the canvas, y 2000, maps to pixel -520, above the screen, where even Back
// is not hit.
TEST_F(UiPointer, HitsGoToTheTopmostActiveGraphicThatTakesHits) {
    struct Case {
        const char* what;
        float x, y;
        const char* expect;
    } cases[] = {
        {"A alone", -320, 80, "Canvas/A"},
        {"where B lies over A, the later sibling", -150, 0, "Canvas/BB"},
        {"a decal with its hit-test switch off lets A through", -300, 0, "Canvas/A"},
        {"an inactive panel over a button", 300, 0, "Canvas/Under"},
        {"a panel group that takes no hits", 300, 500, "Canvas/Back"},
        {"nothing but the back panel", 0, -800, "Canvas/Back"},
        {"off the canvas", 0, 2000, "(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(hitAt(c.x, c.y), c.expect) << c.what;
}

TEST_F(UiPointer, AHiddenPanelTakesNoHitsFromTheMomentItIsHidden) {
    ASSERT_EQ(hitAt(-150, 0), "Canvas/BB");
    obj("Canvas/BB")->setActive(false);
    EXPECT_EQ(hitAt(-150, 0), "Canvas/A");  // no frame in between
    // Hidden comes after Under among the siblings, so once active its Over button lies on top of
    // Under at the same place.
    obj("Canvas/Hidden")->setActive(true);
    EXPECT_EQ(hitAt(300, 0), "Canvas/Hidden/Over");
}

TEST_F(UiPointer, APressAndReleaseOnOneButtonClicksItOnce) {
    // These calls go straight to the module, so no frame is needed for them to take effect.
    ui->pointerDown(0, screenAt(-150, 0));
    EXPECT_TRUE(uitest::calls().empty()) << "a press alone does not click";
    ui->pointerUp(0, screenAt(-150, 0));
    EXPECT_EQ(uitest::calls(), std::vector<std::string>{"probe.HitWith(2)"});
}

TEST_F(UiPointer, AReleaseElsewhereGoesToThePressedObjectWithBothObjectsInTheEvent) {
    std::vector<std::string> seen;
    // All three buttons listen for both events, so an event sent to the wrong object would appear
    // in the list. `path` and `kind` are captured by value because they change with each turn of
    // the loops.
    for (const char* path : {"Canvas/A", "Canvas/BB", "Canvas/Under"})
        for (auto kind : {PointerEventKind::PointerDown, PointerEventKind::PointerUp})
            entries(path)->add(kind, [&seen, path, kind](const PointerEvent& e) {
                seen.push_back(std::string(path) + (kind == PointerEventKind::PointerDown ? " down " : " up ") +
                               (e.pressObject ? e.pressObject->name() : "-") + "/" +
                               (e.currentObject ? e.currentObject->name() : "-"));
            });
    ui->pointerDown(0, screenAt(-320, 80));  // on A
    ui->pointerUp(0, screenAt(300, 0));      // over Under
    EXPECT_EQ(seen, (std::vector<std::string>{"Canvas/A down A/A", "Canvas/A up A/Under"}));
    EXPECT_TRUE(uitest::calls().empty()) << "neither button is clicked";
}

TEST_F(UiPointer, TwoFingersOnTwoControlsEachClickTheirOwn) {
    Pointer::feedTouch(1, Touch::Phase::Began, screenAt(-320, 80));  // A
    Pointer::feedTouch(2, Touch::Phase::Began, screenAt(300, 0));    // Under
    // Fed touches wait for a frame; only then does the module know of the two fingers.
    eng.frames(1);
    EXPECT_TRUE(ui->isPointerDown(1));
    EXPECT_TRUE(ui->isPointerDown(2));
    // The second finger lifts first; the first slides off its button onto B before lifting.
    Pointer::feedTouch(2, Touch::Phase::Ended, screenAt(300, 0));
    // This point is still inside A's rectangle, but BB lies over it there. What counts for the
    // click is the topmost object under the finger.
    Pointer::feedTouch(1, Touch::Phase::Moved, screenAt(-150, 0));
    eng.frames(1);
    Pointer::feedTouch(1, Touch::Phase::Ended, screenAt(-150, 0));
    eng.frames(1);
    EXPECT_EQ(uitest::calls(), std::vector<std::string>{"probe.HitWith(5)"}) << "only Under: A was left before release";
}

TEST_F(UiPointer, EnterAndExitFollowTheMouseAndAPanelHiddenUnderIt) {
    std::vector<std::string> seen;
    entries("Canvas/BB")->add(PointerEventKind::PointerEnter, [&](const PointerEvent&) { seen.push_back("enter"); });
    entries("Canvas/BB")->add(PointerEventKind::PointerExit, [&](const PointerEvent&) { seen.push_back("exit"); });
    Pointer::feedMove(screenAt(-150, 0));
    eng.frames(1);
    // BB spans -250 to 50 in x and -100 to 100 in y, so this move stays inside and must not enter
    // again.
    Pointer::feedMove(screenAt(-140, 10));  // still on B
    eng.frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"enter"});
    obj("Canvas/BB")->setActive(false);
    // No pointer event is fed before this frame: the exit has to come from looking again at what
    // lies under a resting pointer.
    eng.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_TRUE(ui->pointerOverUi(0)) << "A is under the pointer now";
}

TEST_F(UiPointer, AnEntryWhoseOwnerIsDestroyedIsNotCalled) {
    SceneObject* owner = eng->world().createObject("Owner");
    int calls = 0;
    // The last argument ties the entry to `owner`, an object other than the one that carries the
    // entry.
    entries("Canvas/A")->add(PointerEventKind::PointerDown, [&](const PointerEvent&) { ++calls; }, owner);
    destroy(owner);
    eng.frames(1);
    // A is topmost here, so the press does reach its entries and a live one would count.
    ui->pointerDown(0, screenAt(-320, 80));
    EXPECT_EQ(calls, 0);
}

// A is refused because its centre, (-200, 0), lies under BB. A release with nothing pressed before
// it is accepted.
TEST_F(UiPointer, RunnerCommandsActOnAControlOrSayWhyNot) {
    struct Case {
        const char* command;
        const char* path;
        const char* error;  // empty: succeeds
    } cases[] = {
        {"click", "Canvas/Hidden/Over", "is inactive"},
        {"click", "Canvas/A", "is covered by 'Canvas/BB'"},
        {"press", "Canvas/Blocked/D", "takes no hits"},
        {"click", "Canvas/Nowhere", "no object"},
        {"release", "Canvas/Under", ""},
        {"click", "Canvas/BB", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok = command(c.command, c.path, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.command << " " << c.path << ": " << error;
        // Searching for an empty string finds it at 0, so this check also passes for the commands
        // that succeed.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_TRUE(uitest::calls().empty()) << "the click lands at the next input steps";
    eng.frames(1);
    EXPECT_TRUE(uitest::calls().empty()) << "pressed now, released at the next frame";
    // The click takes two frames, one for the press and one for the release, and the button fires
    // on the release.
    eng.frames(1);
    EXPECT_EQ(uitest::calls(), std::vector<std::string>{"probe.HitWith(2)"});
}

TEST_F(UiPointer, ClickNamesASiblingOfARepeatedNameByItsPlace) {
    auto twin = [](int argument, float x) {
        return box("Twin", x, -300, 200, 150,
                   R"(, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "scene:Probe", )"
                   R"("method": "HitWith", "argument": )" + std::to_string(argument) + "}]}");
    };
    // This build adds a second root named Canvas beside the fixture's, hence "Canvas#2" in the
    // paths. Its higher sort order keeps the first canvas's full-size Back from covering the
    // twins.
    eng.build(R"({"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
              twin(1, -150) + "," + twin(2, 150) + "]}");
    std::string error;
    ASSERT_TRUE(command("click", "Canvas#2/Twin#2", error)) << error;
    eng.frames(2);
    // Places count from 1, and a name without a number means the first, so this click reaches the
    // twin with argument 1.
    ASSERT_TRUE(command("click", "Canvas#2/Twin", error)) << error;
    eng.frames(2);
    EXPECT_EQ(uitest::calls(), (std::vector<std::string>{"probe.HitWith(2)", "probe.HitWith(1)"}));
    EXPECT_FALSE(command("click", "Canvas#2/Twin#3", error));
}

TEST_F(UiPointer, PressThenReleaseOverAnotherControlDeliversTheUpToThePressedOne) {
    std::vector<std::string> seen;
    entries("Canvas/BB")->add(PointerEventKind::PointerUp, [&](const PointerEvent& e) {
        seen.push_back(e.pressObject->name() + "/" + (e.currentObject ? e.currentObject->name() : "-"));
    });
    std::string error;
    ASSERT_TRUE(command("press", "Canvas/BB", error)) << error;
    // The press holds over these frames until the release command ends it.
    eng.frames(3);
    ASSERT_TRUE(command("release", "Canvas/Under", error)) << error;
    eng.frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"BB/Under"});
    EXPECT_TRUE(uitest::calls().empty());
}

TEST(UiPointerEntries, EntriesBoundInDataCallTheirMethodsAndOnesAddedLaterJoinThem) {
    uitest::registerUiProbe();
    uitest::calls().clear();
    TestEngine eng;
    eng.build(R"([{"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Reveal", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"},
          {"type": "PointerEntries", "entries": [
            {"event": "PointerDown", "calls": [{"target": "Probe", "method": "Hit"}]},
            {"event": "PointerUp", "calls": [{"target": "Probe", "method": "HitWith", "argument": 7}]}]}]}]}])");
    // A second entries component added at run time, as an area does at its start.
    SceneObject* reveal = eng->world().findObject("Canvas/Reveal");
    // The object now carries two PointerEntries. Both must hear the press, the one from the data
    // first.
    auto* added = reveal->addComponent<PointerEntries>();
    added->add(PointerEventKind::PointerDown, [](const PointerEvent& e) {
        uitest::calls().push_back("added down on " + e.pressObject->name());
    });
    UiModule* ui = eng->module<UiModule>();
    ui->pointerDown(0, screenAt(0, 0));
    ui->pointerUp(0, screenAt(0, 0));
    EXPECT_EQ(uitest::calls(), (std::vector<std::string>{"probe.Hit", "added down on Reveal", "probe.HitWith(7)"}));
}

TEST(UiPointerEntries, ABoundCallToAMissingMethodIsLoggedAndTheRestGoOn) {
    uitest::registerUiProbe();
    uitest::calls().clear();
    TestEngine eng;
    // The first call names a method the probe lacks and the second passes a word where an int is
    // needed. The good call comes last, so it is recorded only if neither failure stops the list.
    eng.build(R"([{"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Probe", "method": "Nope"},
                                         {"target": "Probe", "method": "HitWith", "argument": "seven"},
                                         {"target": "Probe", "method": "Hit"}]}]}]}])");
    // Clicks the button itself, with no pointer or hit test involved.
    eng->world().findObject("Canvas/Go")->getComponent<Button>()->click();
    EXPECT_EQ(uitest::calls(), std::vector<std::string>{"probe.Hit"});
    EXPECT_TRUE(Log::contains("Canvas/Go: no method 'Nope'", LogLevel::Error));
    EXPECT_TRUE(Log::contains("UiProbe.HitWith failed", LogLevel::Error));
}
