/*
 * Builds a temporary assets folder of generated JSON scenes, area templates and animation
 * controllers, and supplies the steps and read-back helpers that the world tests are written with.
 * The string builders nest: an area embeds its objects, and a scene embeds a list of template
 * names that refer to area files. The folder has to be written before the engine is constructed on
 * it, and a test then opens a scene before using the carousel, wallet or area accessors, since
 * those go through static instances and the shown area. Pointer helpers feed input without running
 * a frame, so the caller advances the engine afterwards.
 */
#include "tests/game/world_Support.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "engine/ui/UiModule.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/UnlockableObjectsManager.h"

namespace world_test {

namespace {

// The name "Obj" plus the index must match the gameObject references that area() writes. The x
// position is i - 1, so three objects stand at -1, 0 and 1. The children's names matter too: the
// helpers at the end look up "Body" for the fill rate and "Label" for the percentage. FillRate
// starts at 1, which is fully hidden.
std::string object(int i) {
    std::string n = "Obj" + std::to_string(i);
    return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(i - 1) + R"(, 0, 0], "components": [
        {"type": "AnimationController", "controller": "w/obj"}, {"type": "UnlockableObjectScript"}],
      "children": [
        {"name": "Body", "components": [{"type": "ShapeRenderer", "shape": "Box", "size": [0.8, 0.8, 0.8],
                                         "materials": [{"floats": {"FillRate": 1}}]}]},
        {"name": "Label", "position": [0, 1, 0], "components": [{"type": "WorldText", "text": ""}]}]})";
}

// The id ends up in the object name and in managerID, and managerID is the prefix of the area's
// store keys. With "A0" the object is "AreaA0", the shown name is "Area A0", and a key reads
// "A0Object1Unlocked".
std::string area(const std::string& id, int objects, const char* type = "UnlockableObjectsManager") {
    // The older manager has no area name.
    std::string named = std::string(type) == "UnlockableObjectsManager" ? R"("nameOfArea": "Area )" + id + R"(", )" : "";
    std::string list, children;
    // References and children grow in one pass, so each listed object has a child of that name.
    // The list needs a comma only from its second entry on, while the children always follow
    // Ground and so always start with one. With 0 objects the result is an empty list and Ground
    // alone.
    for (int i = 0; i < objects; ++i) {
        list += std::string(i ? ", " : "") + R"({"gameObject": "Obj)" + std::to_string(i) + R"(", "unlockCost": 100})";
        children += ", " + object(i);
    }
    // Ground starts with _Unlocked at 1, so a test can tell that a locked area really lowered it.
    return R"({"name": "Area)" + id + R"(", "components": [{"type": ")" + type + R"(", "managerID": ")" + id + R"(", )" + named +
           R"("unlockableObjects": [)" + list + R"(]}],
      "children": [{"name": "Ground", "components": [{"type": "ShapeRenderer", "shape": "Cylinder",
                     "size": [4, 0.2, 3], "materials": [{"floats": {"_Unlocked": 1}}]}]})" +
           children + "]}";
}

// The argument is pasted in as raw JSON, so it must be a complete array with its brackets; "[]"
// gives a carousel without areas. Tests and components find these objects by path, such as
// "Canvas/RevealButton", so renaming or moving one breaks lookups elsewhere.
std::string scene(const std::string& prefabs) {
    return R"({"settings": {}, "objects": [
  {"name": "Registry", "components": [{"type": "AchievementManager",
     "achievements": [{"achievementName": "Builder", "currency": "area", "goal": 50}]}]},
  {"name": "Main Camera", "position": [0, 4, -10], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Managers", "components": [
     {"type": "PlayerPointsManager", "pointsText": "Canvas/Points"},
     {"type": "ButtonsManager", "revealButton": "Canvas/RevealButton"}]},
  {"name": "Carousel", "components": [
     {"type": "PrefabManager", "prefabs": )" + prefabs + R"(, "nextButton": "Canvas/Next",
      "previousButton": "Canvas/Prev", "particleSystem1": "Fx1", "particleSystem2": "Fx2", "complete": "complete"},
     {"type": "SoundSource"}]},
  {"name": "Fx1", "components": [{"type": "ParticleSystem"}]},
  {"name": "Fx2", "components": [{"type": "ParticleSystem"}]},
  {"name": "Spawner", "position": [0, 0, -5], "components": [
     {"type": "CoinSpawner", "coinToSpawn": "w/Orange", "orangeSound": "click"}, {"type": "SoundSource"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Points", "components": [{"type": "RectTransform", "position": [0, 800], "size": [300, 100]},
                                       {"type": "Text"}]},
     {"name": "NameOfArea", "components": [{"type": "RectTransform", "position": [0, 700], "size": [600, 100]},
                                           {"type": "Text"}]},
     {"name": "OverallProgressBar", "components": [
        {"type": "RectTransform", "position": [0, 600], "size": [600, 40]}, {"type": "Image", "hitTest": false},
        {"type": "Slider", "interactable": false}, {"type": "PanelGroup"}]},
     {"name": "RevealButton", "components": [
        {"type": "RectTransform", "position": [0, -700], "size": [400, 200]}, {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Caption", "components": [{"type": "RectTransform", "size": [300, 100]},
                                                       {"type": "Text", "text": "Hold"}]}]},
     {"name": "Next", "components": [{"type": "RectTransform", "position": [400, 0], "size": [150, 150]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Carousel", "method": "SpawnNextPrefab"}]}]},
     {"name": "Prev", "components": [{"type": "RectTransform", "position": [-400, 0], "size": [150, 150]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Carousel", "method": "SpawnPreviousPrefab"}]}]}
  ]}]})";
}

}  // namespace

// Runs in the fixture's member initializer, so once for each test and before the engine member
// exists.
std::filesystem::path worldAssets() {
    using testing_support::writeFile;
    auto dir = testing_support::makeTempDir("world-assets");
    // The position in this list is the build index, counted from 0: the title is 0, the play
    // scenes are 1 to 6 and W is 7. The test of the way back to the game depends on this order, so
    // new scenes belong at the end.
    writeFile(dir / "scenes" / "build.json",
              R"({"scenes": ["TitleScene", "ZandelScene", "MuscleScene", "DinoScene", "DogsScene", "GigaScene",
                             "TobboScene", "W", "WOne", "WNone", "WEmptyFirst", "WOld"]})");
    // These scenes only have to be loadable, so they hold no objects.
    for (const char* s : {"TitleScene", "ZandelScene", "MuscleScene", "DinoScene", "DogsScene", "GigaScene", "TobboScene"})
        writeFile(dir / "scenes" / (std::string(s) + ".json"), R"({"settings": {}, "objects": []})");
    writeFile(dir / "scenes" / "W.json", scene(R"(["w/A0", "w/A1", "w/A2"])"));
    writeFile(dir / "scenes" / "WOne.json", scene(R"(["w/A0"])"));
    writeFile(dir / "scenes" / "WNone.json", scene("[]"));
    writeFile(dir / "scenes" / "WEmptyFirst.json", scene(R"(["w/Empty", "w/A1"])"));
    writeFile(dir / "scenes" / "WOld.json", scene(R"(["w/Old0", "w/Old1"])"));
    for (int i = 0; i < 2; ++i)
        writeFile(dir / "templates" / "w" / ("Old" + std::to_string(i) + ".json"),
                  area("Old" + std::to_string(i), 3, "UnlockableObjectsManagervechi"));
    for (int i = 0; i < 3; ++i)
        writeFile(dir / "templates" / "w" / ("A" + std::to_string(i) + ".json"), area("A" + std::to_string(i), 3));
    // The file is named Empty but the manager id is "E", so its store keys would start with "E".
    writeFile(dir / "templates" / "w" / "Empty.json", area("E", 0));
    writeFile(dir / "templates" / "w" / "Orange.json",
              R"({"name": "Orange", "components": [{"type": "ShapeRenderer", "shape": "Sphere"}]})");
    // Triggers without transitions stay set, so a test can read which ones fired.
    writeFile(dir / "animations" / "w" / "obj.json", R"({"parameters": [
        {"name": "Active", "type": "trigger"}, {"name": "Unlocking", "type": "trigger"},
        {"name": "BackToIdle", "type": "trigger"}, {"name": "ScaleUp", "type": "trigger"},
        {"name": "Moving", "type": "trigger"}], "states": [{"name": "Idle"}]})");
    // This controller and the next are near misses for the "Moving" trigger: here the name is
    // right but the type is bool, there the type is right but the first letter is lower case.
    writeFile(dir / "animations" / "w" / "boolMoving.json",
              R"({"parameters": [{"name": "Active", "type": "trigger"}, {"name": "Moving", "type": "bool"}],
                  "states": [{"name": "Idle"}]})");
    writeFile(dir / "animations" / "w" / "lowerMoving.json",
              R"({"parameters": [{"name": "moving", "type": "trigger"}], "states": [{"name": "Idle"}]})");
    // Passing an error code makes the copy report failure through it instead of throwing. The code
    // is not checked, so a folder that can't be copied does not stop the setup.
    std::error_code ec;
    for (const char* folder : {"sprites", "sounds"})
        std::filesystem::copy(testing_support::repoAssets() / folder, dir / folder,
                              std::filesystem::copy_options::recursive, ec);
    return dir;
}

// The oranges go into the store before the load because the wallet reads them when it starts. They
// are written on every call, so a test's own earlier "orangesKey" is replaced, while other keys it
// stored are kept. A failed ASSERT here leaves this function, not the calling test.
void WorldFixture::open(const char* scene, int oranges) {
    std::string err;
    ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
    eng->store().setInt("orangesKey", oranges);
    ASSERT_TRUE(eng->scenes().loadNow(scene, err)) << err;
    eng.frames(1);
}

game::PrefabManager& WorldFixture::carousel() {
    auto* c = game::PrefabManager::Instance.get();
    EXPECT_NE(c, nullptr);
    return *c;
}

game::PlayerPointsManager& WorldFixture::wallet() { return *game::PlayerPointsManager::Instance.get(); }

// Needs a scene whose shown area carries this manager type. WNone shows no area at all, so it
// can't be used there.
game::UnlockableObjectsManager& WorldFixture::area() {
    engine::SceneObject* shown = carousel().CurrentPrefabInstance();
    EXPECT_NE(shown, nullptr);
    return *shown->getComponent<game::UnlockableObjectsManager>();
}

namespace {
// Asks the UI for the press position on each call instead of keeping one, so it fits the button's
// present layout.
engine::Vec2 revealPoint() {
    engine::Vec2 at;
    std::string err;
    engine::SceneObject* button = engine::findObject("Canvas/RevealButton");
    // If the button is missing, the && stops before pressPoint, and the failure is reported with
    // an empty message.
    EXPECT_TRUE(button && engine::uiModule()->pressPoint(*button, at, err)) << err;
    return at;
}
}  // namespace

void WorldFixture::pointerDownOnReveal() { engine::Pointer::feedDown(revealPoint()); }

void WorldFixture::pointerUpOnReveal() {
    engine::Vec2 at = revealPoint();
    // The move comes first so that the pointer is already over the button when the release
    // arrives.
    engine::Pointer::feedMove(at);
    engine::Pointer::feedUp(at);
}

void WorldFixture::pointerUpAway() {
    engine::Pointer::feedMove({5, 5});
    engine::Pointer::feedUp({5, 5});
}

// Parsing runs with exceptions off, so a missing or broken file gives an empty object rather than
// a throw. Looking up an absent key then yields null, which equals no number, so such a comparison
// fails the test.
engine::Json WorldFixture::onDisk() {
    std::ifstream in(eng.get().store().file());
    engine::Json j = engine::Json::parse(in, nullptr, false);
    engine::Json out = engine::Json::object();
    if (!j.is_object() || !j.contains("values")) return out;
    // Floats are written as {"f": value}; read back as plain numbers.
    for (auto& [k, v] : j["values"].items()) out[k] = v.is_object() && v.contains("f") ? v["f"] : v;
    return out;
}

}  // namespace world_test

#include "engine/animation/AnimationController.h"
#include "engine/render/WorldText.h"

namespace world_test {

// Finds the field by name in the class description and lets it write itself from the object's own
// address. An unknown name fails the test and returns a null value.
engine::Json field(const engine::Component& c, const char* name) {
    const engine::FieldInfo* f = c.classInfo().field(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->write(c.classInfo().selfConst(&c)) : engine::Json();
}

// at() throws for an index outside the list. A negative one turns into a huge size_t and is caught
// the same way.
engine::SceneObject* objectOf(game::AreaManagerBase& area, int i) {
    return area.unlockableObjects.at(static_cast<size_t>(i)).gameObject.get();
}

bool triggered(game::AreaManagerBase& area, int i, const char* trigger) {
    return objectOf(area, i)->getComponent<engine::AnimationController>()->isTriggerSet(trigger);
}

std::string labelOf(game::AreaManagerBase& area, int i) {
    return objectOf(area, i)->child("Label")->getComponent<engine::WorldText>()->text;
}

// Looks at the label's active flag, not its text: a hidden label still has text, such as "0%" on
// objects that are not yet in play.
bool labelShown(game::AreaManagerBase& area, int i) { return objectOf(area, i)->child("Label")->activeSelf(); }

// The fallback of -1 lies outside the 0 to 1 range of a fill, so a material without the property
// can't pass for a revealed or hidden one. The fill is the hidden part: 0.4 goes with a label of
// "60%".
float fillRateOf(game::AreaManagerBase& area, int i) {
    return objectOf(area, i)->child("Body")->getComponent<engine::Renderer>()->material().getFloat("FillRate", -1);
}

}  // namespace world_test
