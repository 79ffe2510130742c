#pragma once
// A small scene for the skin selectors: a drop controller with a claw spawn point, a score manager, a
// recording achievement registry, a grid of skins (each button with "Character", "Cerc" and "Checked"
// images), the master button with a call bound in data, and the badge.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tests/engine/TestEngine.h"
#include "tests/game/play_TestSupport.h"

namespace engine {
class Button;
}
namespace game {
class FruitManager;
class SpawnClaws;
}  // namespace game

namespace skins_test {

// Records the reports, and at each save what the disk holds of an unlock of skin 1 and its payment.
class Registry : public play_test::FakeAchievements {
    MD_COMPONENT(Registry)
public:
    struct OnDisk {
        int unlocked, coins;
    };
    std::vector<OnDisk> atSaves;
    void SaveAllAchievements() override;
};

struct FixtureOptions {
    bool achievements = true;
    bool scoreManager = true;
    int claws = -1;       // claw templates in the spawn point; -1: one per skin
    bool second = false;  // a second selector of the same type
    bool imagesInData = false;   // set the three images of each skin in the selector's data too
    bool selectorFirst = false;  // the selector is created (and so started) before the claw spawn point
};

class SkinsFixture : public ::testing::Test {
protected:
    std::unique_ptr<testing_support::TestEngine> eng;
    game::FruitManager* fm = nullptr;
    game::SpawnClaws* spawn = nullptr;
    engine::Button* master = nullptr;
    engine::SceneObject* badge = nullptr;
    Registry* registry = nullptr;  // records the progress reports
    int boundCalls = 0;                                // the master button's call bound in data counts here

    // A fresh engine; `before` runs on the fresh store before the scene is built and started.
    void make(const std::string& type, const std::vector<int>& prices, const std::function<void()>& before = {},
              FixtureOptions o = {});

    engine::Button* grid(int i) const;
    void tap(int i);  // clicks grid button i, as a finger would
    void pressMaster();
    std::string picture(int i) const;  // the sprite path shown on skin i
    bool cerc(int i) const;
    bool checked(int i) const;
    bool masterShown() const;
    bool priceShown() const;
    std::string caption() const;
    std::string masterPicture() const;
    std::string priceLabel() const;
    std::string coinsLabel() const;
    engine::Component* selector() const;  // the selector under test
};

}  // namespace skins_test
