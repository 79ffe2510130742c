/*
 * Builds a complete small skins scene for the tests and gives them short ways to press its buttons
 * and read its labels and pictures. make() writes the scene as JSON from a list of prices and a
 * set of options, builds it in a new engine and keeps pointers to the objects the tests use most.
 * The other methods look objects up by path in the current world, so they work only after make().
 * Registry additionally records what is on disk each time achievements are saved.
 */
#include "tests/game/skins_Fixture.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/FruitManager.h"
#include "game/skins/SpawnClaws.h"
#include "tests/game/play_Pieces.h"
#include "tests/game/play_TestSupport.h"

namespace skins_test {

namespace {

// Sprites and claw templates exist for indices 0 to 7 only, so a scene with more than eight prices
// would name assets that were not written.
constexpr int kMaxSkins = 8;

// The static path is filled on first use and then shared by every later make() in the process. It
// holds three looks for each of eight skins plus three master button pictures, 27 sprites in all,
// and one claw template per skin.
std::filesystem::path fixtureAssets() {
    static std::filesystem::path dir = [] {
        auto d = play_test::barePieceAssets();
        auto sprite = [&](const std::string& name) {
            testing_support::writeFile(d / "sprites" / "sk" / (name + ".json"),
                                       R"({"shapes": [{"type": "circle", "radius": 1}]})");
        };
        for (int i = 0; i < kMaxSkins; ++i) {
            for (const char* look : {"sel", "unl", "lock"}) sprite(look + std::to_string(i));
            testing_support::writeFile(d / "templates" / "bare" / ("claw" + std::to_string(i) + ".json"),
                                       R"({"name": "Claw)" + std::to_string(i) + R"(", "components": [
                {"type": "ClawSpawed"}, {"type": "AnimationController", "controller": "test/triggers"}]})");
        }
        for (const char* m : {"mLocked", "mUnlocked", "mSelected"}) sprite(m);
        return d;
    }();
    return dir;
}

// Gives null both for a missing object and for one without an Image; the callers turn that into a
// readable text.
engine::Image* imageAt(const std::string& path) {
    engine::SceneObject* o = engine::world().findObject(path);
    return o ? o->getComponent<engine::Image>() : nullptr;
}

// Reads the object's own flag, not that of its parents, so a child of a hidden object can still
// count as shown. A missing object counts as hidden.
bool shown(const std::string& path) {
    engine::SceneObject* o = engine::world().findObject(path);
    return o && o->activeSelf();
}

// The placeholder keeps a missing label apart from one whose text is empty.
std::string textAt(const std::string& path) {
    engine::SceneObject* o = engine::world().findObject(path);
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->getText() : "<no label>";
}

std::string skinPath(int i) { return "Canvas/Grid/Skin" + std::to_string(i); }

}  // namespace

void Registry::describe(engine::ClassBuilder<Registry>& c) { c.base<play_test::FakeAchievements>(); }

// The base class saves first. Then a second store is opened on the same directory, so the recorded
// pair comes from the file and not from values still held in memory. Tests can thus tell whether
// the unlock and the payment had been written by the time of each save.
void Registry::SaveAllAchievements() {
    FakeAchievements::SaveAllAchievements();
    engine::KeyValueStore disk(engine::store().file().parent_path());
    atSaves.push_back({disk.getInt("UnlockedCharacters1"), disk.getInt("Coins")});
}

// The order matters: component types are registered before the JSON that names them is built, and
// before() runs when the engine exists but the scene does not, so it can fill the store that
// components read at start. It may be called again to begin anew; the cached pointers are then
// replaced.
void SkinsFixture::make(const std::string& type, const std::vector<int>& prices, const std::function<void()>& before,
                        FixtureOptions o) {
    play_test::registerFakes();
    engine::ClassRegistry::add<Registry>("SkinsTestRegistry");
    testing_support::TestEngineOptions to;
    to.assets = fixtureAssets();
    // The old engine is destroyed before the new one is created. Assigning make_unique directly
    // would build the second while the first was still alive.
    eng.reset();
    eng = std::make_unique<testing_support::TestEngine>(to);
    if (before) before();

    const int n = static_cast<int>(prices.size());
    std::string claws, skins, records;
    // A negative o.claws means one claw per price. Otherwise it is the exact count, so three
    // prices with o.claws = 2 give skins 0 to 2 but only claws 0 and 1.
    for (int i = 0; i < (o.claws < 0 ? n : o.claws); ++i)
        claws += std::string(i ? ", " : "") + "\"bare/claw" + std::to_string(i) + "\"";
    for (int i = 0; i < n; ++i) {
        std::string s = std::to_string(i), p = skinPath(i);
        skins += std::string(i ? ", " : "") + R"({"name": "Skin)" + s + R"(", "components": [{"type": "Image"},
            {"type": "Button"}], "children": [
              {"name": "Character", "components": [{"type": "Image"}]},
              {"name": "Cerc", "components": [{"type": "Image"}]},
              {"name": "Checked", "components": [{"type": "Image"}]}]})";
        // With imagesInData the record names its three child images by path; without it those
        // fields are left out and the selector starts with no image references from the data.
        std::string images = o.imagesInData ? R"(, "buttonImage": ")" + p + R"(/Character", "overlayImage": ")" + p +
                                                  R"(/Cerc", "activeStateImage": ")" + p + R"(/Checked")"
                                            : "";
        records += std::string(i ? ", " : "") + R"({"button": ")" + p + R"(", "selectedSprite": "sk/sel)" + s +
                   R"(", "unlockedSprite": "sk/unl)" + s + R"(", "lockedSprite": "sk/lock)" + s +
                   R"(", "price": )" + std::to_string(prices[static_cast<size_t>(i)]) + images + "}";
    }
    // Only the SkinSelector type gets the redButton field; any other type is built without a
    // reference to the badge.
    std::string selector = R"({"type": ")" + type + R"(", "characterButtons": [)" + records + R"(],
        "masterButton": "Canvas/Master", "masterButtonImage": "Canvas/Master",
        "masterButtonText": "Canvas/Master/Caption", "priceText": "Canvas/Master/Price",
        "currencyImage": "Canvas/Master/Coin", "masterButtonLockedSprite": "sk/mLocked",
        "masterButtonUnlockedSprite": "sk/mUnlocked", "masterButtonSelectedSprite": "sk/mSelected")" +
                           (type == "SkinSelector" ? R"(, "redButton": "Canvas/Badge")" : "") + "}";
    // Objects appear in the array in the order written here. With selectorFirst the selector sits
    // on a root named Early, ahead of the claw and the canvas it refers to; otherwise it is
    // Canvas/Selector, after them. Master's click is bound in the scene data to a Click on
    // Counter, and o.second adds another selector with the same settings.
    std::string json = R"([)" +
                       std::string(o.achievements ? R"(
      {"name": "Registry", "components": [{"type": "SkinsTestRegistry"}]},)"
                                                  : "") +
                       std::string(o.scoreManager ? R"(
      {"name": "Score", "components": [{"type": "ScoreManager", "totaolCoinsScoreText": ["Canvas/CoinsLabel"]}]},)"
                                                  : "") +
                       R"(
      {"name": "Container"},)" +
                       std::string(o.selectorFirst ? R"({"name": "Early", "components": [)" + selector + "]}," : "") +
                       R"(
      {"name": "Claw", "position": [0, 5, 0], "components": [{"type": "FruitManager",
         "fruitPrefabs": ["bare/p0"], "spawnableFruits": ["bare/p0"], "fruitsParent": "Container",
         "spawnDelay": 0.5, "spatiu": 3, "targetParentObject": "Claw"}],
       "children": [{"name": "Spawn", "components": [{"type": "SpawnClaws", "claws": [)" +
                       claws + R"(]}]}]},
      {"name": "Canvas", "children": [
        {"name": "CoinsLabel", "components": [{"type": "Text"}]},
        {"name": "Badge"},
        {"name": "Grid", "children": [)" +
                       skins + R"(]},
        {"name": "Counter", "components": [{"type": "Button"}]},
        {"name": "Master", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "Canvas/Counter", "method": "Click"}]}],
         "children": [{"name": "Caption", "components": [{"type": "Text", "text": "scene text"}]},
                      {"name": "Price", "components": [{"type": "Text"}]},
                      {"name": "Coin", "components": [{"type": "Image"}]}]},
        {"name": "Selector", "components": [)" +
                       (o.selectorFirst ? std::string() : selector) + R"(]})" +
                       (o.second ? R"(, {"name": "Selector2", "components": [)" + selector + "]}" : "") + R"(]}])";
    auto roots = eng->build(json);
    ASSERT_FALSE(roots.empty());
    // These pointers belong to the world just built and must be fetched again after every make().
    // The registry is null when the scene was made without achievements.
    fm = engine::findFirst<game::FruitManager>();
    spawn = engine::world().findObject("Claw/Spawn")->getComponent<game::SpawnClaws>();
    master = engine::world().findObject("Canvas/Master")->getComponent<engine::Button>();
    badge = engine::world().findObject("Canvas/Badge");
    registry = engine::findFirst<Registry>();
    // Reset after the build, so the count covers only later clicks. Counter is clicked through
    // Master's scene binding, so boundCalls shows whether that binding still works after a
    // selector has added its own listeners.
    boundCalls = 0;
    engine::world().findObject("Canvas/Counter")->getComponent<engine::Button>()->addListener([this] { ++boundCalls; });
}

engine::Button* SkinsFixture::grid(int i) const {
    engine::SceneObject* o = engine::world().findObject(skinPath(i));
    return o ? o->getComponent<engine::Button>() : nullptr;
}

// The click itself must be accepted, so tapping a grid button that cannot be pressed fails the
// test.
void SkinsFixture::tap(int i) {
    engine::Button* b = grid(i);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->click());
}

void SkinsFixture::pressMaster() {
    // A hidden master button cannot be pressed: its listener is reached only while it shows.
    if (master->object().activeInHierarchy()) master->click();
    else master->onClick.dispatch("Canvas/Master", nullptr);
}

// Returns the sprite path of the Character image, for example "sk/sel0", so tests can compare
// looks by name.
std::string SkinsFixture::picture(int i) const {
    engine::Image* img = imageAt(skinPath(i) + "/Character");
    return img ? img->getSprite().path : "<no image>";
}
bool SkinsFixture::cerc(int i) const { return shown(skinPath(i) + "/Cerc"); }
bool SkinsFixture::checked(int i) const { return shown(skinPath(i) + "/Checked"); }
bool SkinsFixture::masterShown() const { return shown("Canvas/Master"); }
// Checks on every call that the two icons agree, so a test reading one also guards the other. Both
// are own flags: hiding Master alone does not make this false.
bool SkinsFixture::priceShown() const {
    bool price = shown("Canvas/Master/Price"), coin = shown("Canvas/Master/Coin");
    EXPECT_EQ(price, coin) << "the price and the coin icon go together";
    return price;
}
std::string SkinsFixture::caption() const { return textAt("Canvas/Master/Caption"); }
std::string SkinsFixture::masterPicture() const {
    engine::Image* img = imageAt("Canvas/Master");
    return img ? img->getSprite().path : "<no image>";
}
std::string SkinsFixture::priceLabel() const { return textAt("Canvas/Master/Price"); }
std::string SkinsFixture::coinsLabel() const { return textAt("Canvas/CoinsLabel"); }
// With selectorFirst, Canvas/Selector exists but has no components, so the search moves on to
// Early. The second selector is never returned, and null means that neither place holds a
// component.
engine::Component* SkinsFixture::selector() const {
    for (const char* path : {"Canvas/Selector", "Early"}) {
        engine::SceneObject* o = engine::world().findObject(path);
        if (o && !o->components().empty()) return o->components().front().get();
    }
    return nullptr;
}

}  // namespace skins_test
