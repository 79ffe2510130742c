/*
 * Checks the animation controller from the outside: tests set parameters, step frames and read the
 * current state, the state time and the properties that clips drive. Most build the same small
 * object through makeEngine and kPiece, with AnimProbe receiving clip events. The probe stores
 * each event with the state time in a shared list, which makeEngine empties. Controllers and clips
 * come from the render fixtures, except in the bad data test, which writes its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationController.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct Call {
    std::string what;
    float stateTime;
};
// The list outlives each engine, so a test that skips makeEngine would see the calls of the one
// before it.
std::vector<Call>& calls() {
    static std::vector<Call> c;
    return c;
}

// Receives the clip's events and notes the controller's state time at each.
class AnimProbe : public Component {
    MD_COMPONENT(AnimProbe)
public:
    float level = 0;
    void HalfEnd() { note("HalfEnd"); }
    void Note(int n) { note("Note(" + std::to_string(n) + ")"); }

private:
    void note(std::string what) {
        auto* c = getComponent<AnimationController>();
        // A probe without a controller beside it records -1, which cannot be mistaken for a time
        // inside a clip.
        calls().push_back({std::move(what), c ? c->stateTime() : -1});
    }
};

void AnimProbe::describe(ClassBuilder<AnimProbe>& c) {
    c.field("level", &AnimProbe::level).method("HalfEnd", &AnimProbe::HalfEnd).method("Note", &AnimProbe::Note);
}

// AnimProbe is registered before any JSON names it. TestEngine can be neither copied nor moved, so
// the return has to construct it directly in the caller's variable.
TestEngine makeEngine() {
    ClassRegistry::add<AnimProbe>("AnimProbe");
    calls().clear();
    return TestEngine({.assets = testing_support::testDir() / "fixtures/render"});
}

// The Face child is there for the clip to switch off, and the SpriteRenderer for its alpha curve.
const char* kPiece = R"({"name": "Piece", "components": [
    {"type": "SpriteRenderer", "sprite": "ball"},
    {"type": "AnimationController", "controller": "pop"},
    {"type": "AnimProbe"}],
  "children": [{"name": "Face"}]})";

}  // namespace

TEST(AnimationController, ListsParametersWithNameAndType) {
    TestEngine t = makeEngine();
    auto* c = t.build(kPiece)[0]->getComponent<AnimationController>();
    auto ps = c->parameters();
    ASSERT_EQ(ps.size(), 6u);
    // Looking entries up by index checks the order of the list as well as its contents.
    EXPECT_EQ(ps[0].name, "StartTrigger");
    EXPECT_EQ(ps[0].type, ParameterType::Trigger);
    EXPECT_EQ(ps[3].name, "Open");
    EXPECT_EQ(ps[3].type, ParameterType::Bool);
    EXPECT_TRUE(c->hasParameter("Count", ParameterType::Int));
    EXPECT_FALSE(c->hasParameter("Count", ParameterType::Float));  // the type must match too
    EXPECT_FALSE(c->hasParameter("count", ParameterType::Int));    // names are case-sensitive
    EXPECT_EQ(c->GetInteger("Count"), 2);
    EXPECT_FLOAT_EQ(c->GetFloat("Speed"), 1.5f);
}

TEST(AnimationController, TriggerStaysSetUntilATransitionTakesIt) {
    TestEngine t = makeEngine();
    auto* c = t.build(kPiece)[0]->getComponent<AnimationController>();
    c->SetTrigger("Back");  // only Done -> Idle takes it
    t.frames(5);
    EXPECT_EQ(c->currentState(), "Idle");
    EXPECT_TRUE(c->isTriggerSet("Back"));
    c->SetTrigger("MergeTrigger");
    t.frames(1);
    EXPECT_EQ(c->currentState(), "Merge");
    EXPECT_FALSE(c->isTriggerSet("MergeTrigger"));
    // Back was set while Idle could not use it, and taking another trigger must not clear it.
    EXPECT_TRUE(c->isTriggerSet("Back"));
    t.seconds(1.05);  // Merge ends, Done is entered, and Back takes it back to Idle the frame after
    t.frames(2);
    EXPECT_EQ(c->currentState(), "Idle");
    EXPECT_FALSE(c->isTriggerSet("Back"));
    // A reset trigger is not taken.
    c->SetTrigger("StartTrigger");
    c->ResetTrigger("StartTrigger");
    t.frames(2);
    EXPECT_EQ(c->currentState(), "Idle");
}

TEST(AnimationController, TwoTriggersInOneFrameAreTakenInTheOrderSet) {
    // Both orders are run from a fresh engine, so the result has to follow the order of the
    // SetTrigger calls and not some fixed priority among the transitions.
    for (bool mergeFirst : {true, false}) {
        TestEngine t = makeEngine();
        auto* c = t.build(kPiece)[0]->getComponent<AnimationController>();
        std::string first = mergeFirst ? "MergeTrigger" : "StartTrigger";
        std::string second = mergeFirst ? "StartTrigger" : "MergeTrigger";
        c->SetTrigger(first);
        c->SetTrigger(second);
        t.frames(1);
        EXPECT_EQ(c->currentState(), mergeFirst ? "Merge" : "Start");
        // One transition is taken per frame; the later trigger waits and is used on the next one.
        EXPECT_TRUE(c->isTriggerSet(second));
        t.frames(1);
        EXPECT_EQ(c->currentState(), mergeFirst ? "Start" : "Merge");
        EXPECT_FALSE(c->isTriggerSet("MergeTrigger"));
        EXPECT_FALSE(c->isTriggerSet("StartTrigger"));
    }
}

TEST(AnimationController, ConditionsOnBoolsAndInts) {
    TestEngine t = makeEngine();
    auto* c = t.build(kPiece)[0]->getComponent<AnimationController>();
    // The transition needs both conditions, so the bool alone leaves the state at Idle until Count
    // rises from 2 to 4.
    c->SetBool("Open", true);
    t.frames(2);
    EXPECT_EQ(c->currentState(), "Idle");  // Count 2 is not greater than 3
    c->SetInteger("Count", 4);
    t.frames(1);
    EXPECT_EQ(c->currentState(), "Done");
    // A name that is not declared is a warning, and nothing else.
    c->SetTrigger("Nope");
    EXPECT_TRUE(Log::contains("parameter 'Nope' does not exist", LogLevel::Warning));
}

TEST(AnimationController, ClipEventsCallMethodsByNameAtTheirTime) {
    TestEngine t = makeEngine();
    auto* c = t.build(kPiece)[0]->getComponent<AnimationController>();
    c->SetTrigger("MergeTrigger");
    // This is 24 frames, enough to pass the event at 0.25 s but not the one at 0.5 s.
    t.seconds(0.4);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].what, "Note(7)");
    EXPECT_GE(calls()[0].stateTime, 0.25f);
    // An event fires on the first frame at or past its time, so it can be late by up to one step:
    // here between 0.25 and about 0.2667, plus a small float tolerance.
    EXPECT_LT(calls()[0].stateTime, 0.25f + 1.0f / 60 + 1e-4f);
    t.seconds(0.3);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].what, "HalfEnd");
    EXPECT_GE(calls()[1].stateTime, 0.5f);
    EXPECT_LT(calls()[1].stateTime, 0.5f + 1.0f / 60 + 1e-4f);
    // Runs well past the end of the clip, so a second round would show up as extra calls.
    t.seconds(1);
    EXPECT_EQ(calls().size(), 2u);  // a clip that does not loop fires each event once
}

TEST(AnimationController, StandsStillAtTimeScaleZero) {
    TestEngine t = makeEngine();
    SceneObject* piece = t.build(kPiece)[0];
    auto* c = piece->getComponent<AnimationController>();
    c->SetTrigger("MergeTrigger");
    t.frames(10);  // 10 frames into the merge
    float y = piece->transform().localPosition().y;
    Time::setScale(0);
    // At normal speed these 120 frames would be 2 s, enough to pass both events. Ten frames are
    // only about 0.17 s, so no event has fired before the stop either.
    t.frames(120);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(c->currentState(), "Merge");
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, y);
    c->SetTrigger("StartTrigger");
    t.frames(5);
    EXPECT_EQ(c->currentState(), "Merge");  // frozen: not even transitions run
    Time::setScale(1);
    // The trigger set during the freeze was kept, and the first moving frame takes it.
    t.frames(1);
    EXPECT_EQ(c->currentState(), "Start");
}

TEST(AnimationController, CurvesDrivePositionActiveAndAlpha) {
    TestEngine t = makeEngine();
    SceneObject* piece = t.build(kPiece)[0];
    auto* c = piece->getComponent<AnimationController>();
    auto* sr = piece->getComponent<SpriteRenderer>();
    c->SetTrigger("MergeTrigger");
    t.frames(1);
    EXPECT_TRUE(piece->child("Face")->activeSelf());
    // One frame has already run, so it is subtracted to bring the total to 45 frames, or 0.75 s.
    t.seconds(0.75 - 1.0 / 60);
    float st = c->stateTime();
    // Expected values come from the actual state time and not from 0.75, so a frame's difference
    // does not matter. At exactly 0.75 they would be y = 1.5 and alpha = 0.625.
    EXPECT_NEAR(piece->transform().localPosition().y, 2 * st, 1e-4);
    EXPECT_NEAR(sr->color().a, 1 - 0.5f * st, 1e-4);
    EXPECT_FALSE(piece->child("Face")->activeSelf());
    t.seconds(0.5);
    EXPECT_EQ(c->currentState(), "Done");
    EXPECT_FLOAT_EQ(piece->transform().localPosition().y, 2);  // the clip's last value stays
}

TEST(AnimationController, LoopingClipFiresItsEventOncePerLoopAndDrivesReflectedFields) {
    TestEngine t = makeEngine();
    SceneObject* o = t.build(R"({"name": "Wheel", "components": [
        {"type": "AnimationController", "controller": "spin"}, {"type": "AnimProbe"}]})")[0];
    auto* c = o->getComponent<AnimationController>();
    c->SetTrigger("Go");
    t.frames(1);
    // Together with the frame above this makes 60 frames, or 1 s, and 1 / 0.2 gives the five
    // events expected.
    t.seconds(1.0 - 1.0 / 60);  // five loops of 0.2 s
    EXPECT_EQ(calls().size(), 5u);
    // The phase is the fraction of the current loop. A state time of 0.95 leaves 0.15 of 0.2, so
    // level would be 0.75 and the rotation 67.5 degrees.
    float phase = std::fmod(c->stateTime(), 0.2f) / 0.2f;
    EXPECT_NEAR(o->getComponent<AnimProbe>()->level, phase, 1e-3);
    EXPECT_NEAR(o->transform().localEulerAngles().z, 90 * phase, 0.05);
}

TEST(AnimationController, FirstControllerOnObjectOrActiveDescendants) {
    TestEngine t = makeEngine();
    SceneObject* root = t.build(R"({"name": "Claw", "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "AnimationController", "controller": "pop"}]},
        {"name": "Skin", "children": [{"name": "Body", "components": [{"type": "AnimationController", "controller": "pop"}]}]}]})")[0];
    // Hidden comes first but is inactive, so the search has to go on to Body, two levels down.
    // Once Skin is inactive too, nothing is left to find.
    AnimationController* found = AnimationController::findIn(*root);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->object().name(), "Body");
    root->find("Skin")->setActive(false);
    EXPECT_EQ(AnimationController::findIn(*root), nullptr);
}

TEST(AnimationController, BadDataNamesTheFileAndTheField) {
    auto dir = testing_support::makeTempDir("anim-assets");
    testing_support::writeFile(dir / "animations/bad.json", R"({"parameters": [{"name": "Go", "type": "trigger"}],
        "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]})");
    testing_support::writeFile(dir / "animations/badclip.json",
                               R"({"curves": [{"property": "position.w", "keys": [[0, 0]]}]})");
    TestEngine t({.assets = dir});
    struct Case {
        std::string json;
        std::vector<std::string> fragments;
    };
    // The first controller file has a transition to a state it does not declare; the second case
    // puts an object where a path belongs.
    for (const Case& k : std::vector<Case>{
             {R"({"name": "X", "components": [{"type": "AnimationController", "controller": "bad"}]})",
              {"bad.json", "transitions[0]", "'B'"}},
             {R"({"name": "X", "components": [{"type": "AnimationController", "controller": {"states": [{"name": "S", "clip": "badclip"}]}}]})",
              {"expected an asset path"}},
         }) {
        ReadContext ctx("inline");
        SceneLoader::Built built;
        // The loader is called directly because TestEngine::build would fail the test on the very
        // error wanted here.
        SceneLoader::buildList(t->world(), Json::array({Json::parse(k.json)}), nullptr, ctx, built, 0);
        ASSERT_TRUE(ctx.failed()) << k.json;
        for (auto& f : k.fragments) EXPECT_NE(ctx.errorText().find(f), std::string::npos) << ctx.errorText();
    }
    // A new context keeps the clip's errors apart from those collected in the loop.
    ReadContext ctx("inline");
    EXPECT_EQ(Assets::load<AnimationClip>("badclip", ctx), nullptr);
    EXPECT_NE(ctx.errorText().find("unknown property 'position.w'"), std::string::npos) << ctx.errorText();
    EXPECT_NE(ctx.errorText().find("curves[0]"), std::string::npos) << ctx.errorText();
}
