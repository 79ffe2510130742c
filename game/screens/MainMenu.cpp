/*
 * Loads the play scene on a press, but ignores presses until a delayed call, made by name 1.2
 * seconds after start, sets canPlayGame.
 */
#include "game/screens/MainMenu.h"

#include "engine/core/Engine.h"

namespace game {

void MainMenu::describe(engine::ClassBuilder<MainMenu>& c) {
    c.field("canPlayGame", &MainMenu::canPlayGame);
    c.method("PlayGame", &MainMenu::PlayGame).method("CanPlayGame", &MainMenu::CanPlayGame);
}

void MainMenu::onStart() { callLater("CanPlayGame", kPlayDelay); }

void MainMenu::PlayGame() {
    if (canPlayGame) engine::Scenes::load("ZandelScene");
}

}  // namespace game
