/*
 * Declares the scene's state holder, reached through a static reference, and the broadcasts by
 * which it tells others of state changes and mixes.
 */
#pragma once
#include "engine/core/Broadcast.h"
#include "engine/core/Component.h"
#include "game/play/GameTypes.h"

namespace game { class AchievementManager; }

namespace game {

// Owns the state of a play scene and grants the two aids, a revive and a mix.
class GameManager : public engine::Component {
    MD_COMPONENT(GameManager)
public:
    // Filled in onCreate and possibly empty, so test it before use.
    static engine::Ref<GameManager> instance;
    static engine::Broadcast<GameState> onGameStateChanged;
    static engine::Broadcast<> onMix;

    // True from the request for a revive until SetReviveStateOn has announced the Revive state.
    bool reviveOn = false;
    bool mixOn = false;

    void onCreate() override;
    void onStart() override;

    void SetGameState();  // the Play button
    void SetReviveState();
    void SetReviveStateOn();
    void SetGameoverState();
    void SetMix();
    void SetRewardedMix();
    void MixesButtonOn();
    GameState GetGameState() { return gameState; }
    bool IsGameState() { return gameState == GameState::Game; }
    bool IsReviveState() { return gameState == GameState::Revive; }
    bool MixesButton() const { return mixesbutton; }

private:
    // Private: outside callers change state through the named methods, so each transition keeps
    // its side effects.
    void SetGameState(GameState s);
    void SetGame();
    void PlusProgress(const char* key, int amount);
    void ShowRewarded();

    engine::Ref<AchievementManager> achievementManager;
    GameState gameState = GameState::Menu;
    // False only during the cooldown after a mix paid from the stored count.
    bool mixesbutton = true;
};

}  // namespace game
