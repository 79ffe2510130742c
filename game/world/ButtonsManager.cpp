/*
 * Serves the buttons of the world-building scene around one shared instance and the wallet it
 * picks up at start. The two reveal switches go through one setter that changes only whether the
 * button's image is hit by presses. Going back reads the stored mode, checks it against the build
 * list and loads the resulting scene.
 */
#include "game/world/ButtonsManager.h"
#include "game/KeepFirst.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/play/GameTypes.h"
#include "game/world/PlayerPointsManager.h"

namespace game {

engine::Ref<ButtonsManager> ButtonsManager::Instance;

namespace {
// Compared exactly with the names in the build list, so a play scene that is renamed or added must
// be changed here too, or its stored mode falls back to index 1.
constexpr std::array<std::string_view, 6> kPlayScenes = {"ZandelScene", "MuscleScene", "DinoScene",
                                                         "DogsScene",   "GigaScene",   "TobboScene"};
}

void ButtonsManager::describe(engine::ClassBuilder<ButtonsManager>& c) {
    c.staticField("Instance", &ButtonsManager::Instance)
        .field("pointsManager", &ButtonsManager::pointsManager)
        .field("revealButton", &ButtonsManager::revealButton)
        .field("modes", &ButtonsManager::modes);
    c.method("RevealButtonOn", &ButtonsManager::RevealButtonOn)
        .method("RevealButtonOff", &ButtonsManager::RevealButtonOff)
        .method("SetRaycastTarget", &ButtonsManager::SetRaycastTarget)
        .method("BackToGame", &ButtonsManager::BackToGame)
        .method("AddPoints", &ButtonsManager::AddPoints);
}

void ButtonsManager::onCreate() {
    keepFirst(Instance, *this);
}

void ButtonsManager::onStart() { pointsManager = PlayerPointsManager::Instance; }

void ButtonsManager::RevealButtonOn() { SetRaycastTarget(true); }

void ButtonsManager::RevealButtonOff() { SetRaycastTarget(false); }

void ButtonsManager::SetRaycastTarget(bool enable) {
    if (!revealButton) return;
    if (auto* image = revealButton->getComponent<engine::Image>()) image->hitTest = enable;
}

int ButtonsManager::PlaySceneIndexFor(int storedMode) {
    const auto& build = engine::Engine::current().scenes().buildList();
    // The range tests come first because they guard the build[storedMode] lookup: with a list of
    // 8, stored modes -1 and 8 both give 1 without touching the list.
    bool play = storedMode >= 0 && storedMode < static_cast<int>(build.size()) &&
                std::find(kPlayScenes.begin(), kPlayScenes.end(), build[storedMode]) != kPlayScenes.end();
    return play ? storedMode : 1;
}

void ButtonsManager::BackToGame() {
    modes = engine::store().getInt("modesKey", 1);
    int index = PlaySceneIndexFor(modes);
    // The two differ only when the stored mode was refused. A missing key reads as 1, which comes
    // back as 1 and so loads without a warning.
    if (index != modes)
        engine::Log::warning("ButtonsManager: stored mode " + std::to_string(modes) +
                             " is not a play scene; going back to build index 1.");
    engine::Scenes::load(index);
}

void ButtonsManager::AddPoints() {
    if (!pointsManager) {
        engine::Log::warning("ButtonsManager: no orange wallet in the scene; AddPoints does nothing.");
        return;
    }
    pointsManager->currentPoints = saturatingAdd(pointsManager->currentPoints, 1000);
    pointsManager->UpdatePointsText();
}

}  // namespace game
