#pragma once
// Shared helpers of the play tests: a stand-in achievement registry and reflective field access.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/achievements/AchievementManager.h"

namespace play_test {

// Records what the play code reports; set as a component's `achievementManager` by a test. It is no registry:
// it neither claims the singleton nor lives on across loads.
class FakeAchievements : public game::AchievementManager {
    MD_COMPONENT(FakeAchievements)
public:
    std::vector<std::pair<std::string, int>> plus;
    std::vector<std::pair<std::string, int>> set;
    int saves = 0;
    void onCreate() override {}
    void onStart() override {}
    void onUpdate() override {}
    void PlusProgress(std::string key, int amount) override { plus.emplace_back(std::move(key), amount); }
    void AddProgress(std::string key, int amount) override { set.emplace_back(std::move(key), amount); }
    void SaveAllAchievements() override { ++saves; }
};

// Runs a queued action inside the next frame's update step, as a button click would.
class UpdateHook : public engine::Component {
    MD_COMPONENT(UpdateHook)
public:
    std::function<void()> next;
    void onUpdate() override {
        if (!next) return;
        auto fn = std::move(next);
        next = nullptr;
        fn();
    }
};

void registerFakes();

// Address of a described field of a component, for state the class keeps private.
template <class T>
T* fieldOf(engine::Component* c, const char* name) {
    const engine::FieldInfo* f = c->classInfo().field(name);
    if (!f || !f->address) return nullptr;
    return static_cast<T*>(f->address(c->classInfo().self(c)));
}

}  // namespace play_test
