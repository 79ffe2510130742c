#include "game/play/GameoverManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/Fruit.h"
#include "game/play/GameManager.h"
#include "game/play/Lookup.h"

namespace game {

void GameoverManager::describe(engine::ClassBuilder<GameoverManager>& c) {
    c.field("deadLine", &GameoverManager::deadLine)
        .field("fruitsParent", &GameoverManager::fruitsParent)
        .field("durationThreshold", &GameoverManager::durationThreshold)
        .field("timer", &GameoverManager::timer)
        .field("timerOn", &GameoverManager::timerOn)
        .field("isGameover", &GameoverManager::isGameover);
    c.method("ManageGameover", &GameoverManager::ManageGameover)
        .method("ActivateAndDeactivate", &GameoverManager::ActivateAndDeactivate);
}

void GameoverManager::onCreate() {
    GameManager::onGameStateChanged.add(this, &GameoverManager::GameStateChangedCallback);
    GameManager::onMix.add(this, &GameoverManager::MixCallback);
}

void GameoverManager::onDestroy() {
    GameManager::onGameStateChanged.remove(this, &GameoverManager::GameStateChangedCallback);
    GameManager::onMix.remove(this, &GameoverManager::MixCallback);
}

void GameoverManager::onUpdate() {
    if (!isGameover) ManageGameover();
}

void GameoverManager::ManageGameover() {
    if (!timerOn) {
        if (IsFruitAboveLine()) StartTimer();
        return;
    }
    ManageTimerOn();
}

void GameoverManager::ManageTimerOn() {
    timer += engine::Time::delta();
    if (!IsFruitAboveLine()) StopTimer();
    if (timer >= durationThreshold) Gameover();
}

bool GameoverManager::IsFruitAboveLine() {
    engine::SceneObject* parent = fruitsParent.get();
    if (!parent) {
        engine::Log::warningOnce("GameoverManager.fruitsParent", "GameoverManager has no fruitsParent; nothing is watched.");
        return false;
    }
    // Only reads happen in this walk (nothing reacts), so the children are walked in place, by index, and the
    // line is looked at once, when the first piece that touched something needs it.
    const std::vector<engine::SceneObject*>& pieces = parent->children();
    engine::SceneObject* line = nullptr;
    float lineY = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::SceneObject* child = pieces[i];
        if (!child) continue;
        Fruit* fruit = componentOf<Fruit>(*child);
        if (!fruit) continue;  // not a piece
        if (!fruit->hasCollided) continue;
        if (!line) {
            line = deadLine.get();
            if (!line) return IsFruitAboveLine(*child);  // warns: without a line no piece is above it
            lineY = line->transform().position().y;
        }
        if (LowerEdge(*child, fruit->boundsLookup) > lineY) return true;
    }
    return false;
}

float GameoverManager::LowerEdge(engine::SceneObject& fruit) {
    engine::SceneObject::ChildMemo once;
    return LowerEdge(fruit, once);
}

float GameoverManager::LowerEdge(engine::SceneObject& fruit, engine::SceneObject::ChildMemo& boundsLookup) {
    float h = 0;
    if (engine::SceneObject* bounds = fruit.child("bounds", boundsLookup)) {
        h = bounds->transform().localScale().y;
    } else {
        engine::Log::warningOnce("GameoverManager.bounds." + fruit.name(),
                                 "Piece '" + fruit.name() + "' has no \"bounds\" child; measured by its centre.");
    }
    return fruit.transform().position().y - 0.5f * h;
}

bool GameoverManager::IsFruitAboveLine(engine::SceneObject& fruit) {
    engine::SceneObject* line = deadLine.get();
    if (!line) {
        engine::Log::warningOnce("GameoverManager.deadLine", "GameoverManager has no deadLine; nothing is above it.");
        return false;
    }
    return LowerEdge(fruit) > line->transform().position().y;
}

void GameoverManager::StartTimer() {
    timer = 0;
    timerOn = true;
}

void GameoverManager::StopTimer() {
    timer = 0;
    timerOn = false;
}

void GameoverManager::Gameover() {
    engine::Log::error("Gameover");
    isGameover = true;
    if (GameManager* gm = GameManager::instance.get()) gm->SetGameoverState();
    else engine::Log::warningOnce("GameoverManager.GameManager", "No GameManager: the game over is not announced.");
}

engine::Sequence GameoverManager::ActivateAndDeactivate() {
    co_await engine::seconds(1.0f);
    isGameover = false;
}

void GameoverManager::GameStateChangedCallback(GameState gameState) {
    if (gameState == GameState::Revive) {
        // A granted revive gives the pile the same chance every time: after the pause a piece must stay above
        // the line for the whole threshold again, so a pile still settling from the revive's shove is not lost
        // in the one frame the watch resumes.
        StopTimer();
        startSequence(ActivateAndDeactivate());
    }
}

void GameoverManager::MixCallback() {
    isGameover = true;
    startSequence(ActivateAndDeactivate());
}

}  // namespace game
