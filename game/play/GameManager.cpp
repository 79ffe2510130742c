/*
 * Keeps the current play state, broadcasts each change of it, and runs the revive and mix
 * requests. A request raises its flag, reviveOn or mixOn, and asks the ads manager for a rewarded
 * video; the grant comes back through SetReviveStateOn or SetRewardedMix, which lower the flag
 * again. A mix skips the video when the stored count covers it. Other classes follow along through
 * the two static broadcasts.
 */
#include "game/play/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/play/PlayServices.h"
#include "game/achievements/AchievementManager.h"
#include "game/play/MixManager.h"
#include "game/rewards/adsManager.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;
engine::Broadcast<GameState> GameManager::onGameStateChanged;
engine::Broadcast<> GameManager::onMix;

void GameManager::describe(engine::ClassBuilder<GameManager>& c) {
    c.staticField("instance", &GameManager::instance)
        .field("achievementManager", &GameManager::achievementManager)
        .field("gameState", &GameManager::gameState)
        .field("reviveOn", &GameManager::reviveOn)
        .field("mixOn", &GameManager::mixOn)
        .field("mixesbutton", &GameManager::mixesbutton);
    c.method("SetGameState", static_cast<void (GameManager::*)()>(&GameManager::SetGameState))
        .method("SetReviveState", &GameManager::SetReviveState)
        .method("SetReviveStateOn", &GameManager::SetReviveStateOn)
        .method("SetGameoverState", &GameManager::SetGameoverState)
        .method("SetMix", &GameManager::SetMix)
        .method("SetRewardedMix", &GameManager::SetRewardedMix)
        .method("MixesButtonOn", &GameManager::MixesButtonOn)
        .method("GetGameState", &GameManager::GetGameState)
        .method("IsGameState", &GameManager::IsGameState)
        .method("IsReviveState", &GameManager::IsReviveState);
}

void GameManager::onCreate() {
    reviveOn = false;
    mixOn = false;
    // The first manager keeps the instance. A later one destroys its own object and returns before
    // it could replace it.
    if (instance && instance.get() != this) {
        engine::destroy(&object());
        return;
    }
    instance = this;
}

void GameManager::onStart() {
    achievementManager = engine::findFirst<AchievementManager>();
    setShadowDistance(20.0f);
    SetGameState(GameState::Menu);
}

void GameManager::SetGameState(GameState s) {
    // Stored before the raise, so a listener that calls GetGameState() already reads the new
    // state.
    gameState = s;
    onGameStateChanged.raise(s);
}

void GameManager::SetGameState() { SetGame(); }

void GameManager::SetGame() {
    SetGameState(GameState::Game);
    // One name for every play mode.
    sendProgressionStart("ZandelScene");
}

void GameManager::SetGameoverState() { SetGameState(GameState::Gameover); }

void GameManager::SetReviveState() {
    // Raised before the video is asked for, so the request is already marked when the ads manager
    // runs.
    reviveOn = true;
    ShowRewarded();
}

void GameManager::SetReviveStateOn() {
    // Listeners still see the old reviveOn.
    SetGameState(GameState::Revive);
    reviveOn = false;
    PlusProgress("revive", 1);
}

void GameManager::SetMix() {
    // With 0 stored the request goes to a video; with 3 stored the mix runs at once and one is
    // taken off.
    int stored = engine::store().getInt("mixesKey", 0);
    mixOn = true;
    if (stored < 1) {
        ShowRewarded();
        return;
    }
    if (!mixesbutton) return;  // cooldown: the request stays pending
    // Locked until MixesButtonOn runs 1.5 seconds later, so quick repeated presses spend one
    // stored mix, not several.
    mixesbutton = false;
    SetRewardedMix();
    if (MixManager* mixes = MixManager::Instance.get()) mixes->DecreaseMixes(1);
    else engine::Log::warningOnce("GameManager.MixManager", "No MixManager in the scene: MixManager.DecreaseMixes skipped.");
    callLater("MixesButtonOn", 1.5f);
}

void GameManager::SetRewardedMix() {
    // Listeners run while mixOn is still true; it drops only after they return.
    onMix.raise();
    mixOn = false;
    PlusProgress("mix", 1);
}

void GameManager::MixesButtonOn() { mixesbutton = true; }

void GameManager::PlusProgress(const char* key, int amount) {
    // The reference is looked up once, in onStart. Without it the progress is dropped and the
    // revive or mix still goes through.
    if (AchievementManager* a = achievementManager.get()) a->PlusProgress(key, amount);
    else engine::Log::warningOnce("GameManager.AchievementManager", "No AchievementManager in the scene: AchievementManager.PlusProgress skipped.");
}

void GameManager::ShowRewarded() {
    // The request stays pending (reviveOn / mixOn) until a video grants it.
    if (adsManager* ads = adsManager::Instance.get()) ads->ShowRewarded();
    else engine::Log::warningOnce("GameManager.adsManager", "No adsManager in the scene: adsManager.ShowRewarded skipped.");
}

}  // namespace game
