#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/play/GameTypes.h"

namespace game {

// Ends the game when a piece that has touched something stays above the dead line long enough.
class GameoverManager : public engine::Component {
    MD_COMPONENT(GameoverManager)
public:
    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

    float timer = 0;
    bool timerOn = false;
    bool isGameover = false;
    float durationThreshold = 0.8f;
    engine::Ref<engine::SceneObject> deadLine;
    engine::Ref<engine::SceneObject> fruitsParent;

    void ManageGameover();
    bool IsFruitAboveLine();
    bool IsFruitAboveLine(engine::SceneObject& fruit);
    // A piece's lowest point: its centre less half its "bounds" child's height.
    static float LowerEdge(engine::SceneObject& fruit);
    static float LowerEdge(engine::SceneObject& fruit, engine::SceneObject::ChildMemo& bounds);

private:
    void GameStateChangedCallback(GameState gameState);
    void MixCallback();
    void ManageTimerOn();
    void StartTimer();
    void StopTimer();
    void Gameover();
    engine::Sequence ActivateAndDeactivate();
};

}  // namespace game
