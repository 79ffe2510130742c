/*
 * Switches the play scene's panels and turns button presses into calls on the game manager, the
 * score manager, the scene loader or the page opener. State changes arrive through GameManager's
 * broadcast, while several buttons switch panels directly. Panel switches go through Show, and the
 * managers are fetched through Score and Game, which log a missing object so that the caller can
 * skip that step. Game over has two screens: a delayed first panel, then the finish panel once
 * NoThanksButtonCallback runs.
 */
#include "game/screens/UIManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Leaderboard.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreManager.h"
#include "game/screens/UrlOpener.h"

namespace game {

void UIManager::describe(engine::ClassBuilder<UIManager>& c) {
    c.field("scoreManager", &UIManager::scoreManager)
        .field("menuPanel", &UIManager::menuPanel)
        .field("gamePanel", &UIManager::gamePanel)
        .field("gameoverPanel", &UIManager::gameoverPanel)
        .field("gameoverFinishPanel", &UIManager::gameoverFinishPanel)
        .field("settingsPanel", &UIManager::settingsPanel)
        .field("modesPanel", &UIManager::modesPanel)
        .field("skinsPanel", &UIManager::skinsPanel)
        .field("fadeStart", &UIManager::fadeStart)
        .field("mainCamera", &UIManager::mainCamera)
        .field("privacyPolicyUrl", &UIManager::privacyPolicyUrl)
        .field("pageOpener", &UIManager::pageOpener);
    c.method("SetMenu", &UIManager::SetMenu)
        .method("SetGame", &UIManager::SetGame)
        .method("SetRevive", &UIManager::SetRevive)
        .method("SetGameover", &UIManager::SetGameover)
        .method("SetGameoverFinish", &UIManager::SetGameoverFinish)
        .method("SetSettings", &UIManager::SetSettings)
        .method("SetModes", &UIManager::SetModes)
        .method("SetSkins", &UIManager::SetSkins)
        .method("StartControlTimer", &UIManager::StartControlTimer)
        .method("PlayButtonCallback", &UIManager::PlayButtonCallback)
        .method("PlayReviveCallback", &UIManager::PlayReviveCallback)
        .method("PlayRevivePopCallback", &UIManager::PlayRevivePopCallback)
        .method("MixCallback", &UIManager::MixCallback)
        .method("NoThanksButtonCallback", &UIManager::NoThanksButtonCallback)
        .method("NextButtonCallback", &UIManager::NextButtonCallback)
        .method("SettingsButtonCallback", &UIManager::SettingsButtonCallback)
        .method("CloseSettingsPanel", &UIManager::CloseSettingsPanel)
        .method("ModesButtonCallback", &UIManager::ModesButtonCallback)
        .method("SkinsMenu", &UIManager::SkinsMenu)
        .method("BackFromSkins", &UIManager::BackFromSkins)
        .method("BuildWorld", &UIManager::BuildWorld)
        .method("ShowLeaderBoard", &UIManager::ShowLeaderBoard)
        .method("PrivacyPolicyButton", &UIManager::PrivacyPolicyButton);
}

// Subscribed at creation, before onStart, so a state raised between the two is not missed.
void UIManager::onCreate() { GameManager::onGameStateChanged.add(this, &UIManager::GameStateChangedCallback); }

// The broadcast is static and outlives this component; without the removal it would keep a
// callback into a destroyed object after a scene load.
void UIManager::onDestroy() { GameManager::onGameStateChanged.remove(this, &UIManager::GameStateChangedCallback); }

void UIManager::onStart() {
    if (fadeStart) fadeStart->setActive(true);
    // May be empty at this point; Score looks again on later use.
    scoreManager = ScoreManager::Instance;
    if (!scoreManager)
        engine::Log::error("UIManager: no ScoreManager in the scene; revive for coins, best score and rewards are off.");
}

// Fills an empty reference from the static instance, so a manager that appears after onStart is
// still found. Returns null after logging. The action text only completes the message, as in
// "UIManager: no ScoreManager; storing the best score skipped."
ScoreManager* UIManager::Score(const char* action) {
    if (!scoreManager) scoreManager = ScoreManager::Instance;
    if (!scoreManager) engine::Log::error(std::string("UIManager: no ScoreManager; ") + action + " skipped.");
    return scoreManager.get();
}

// Same contract as Score, but nothing is cached: the static instance is read on each call.
static GameManager* Game(const char* action) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) engine::Log::error(std::string("UIManager: no GameManager; ") + action + " skipped.");
    return gm;
}

// An unset panel is skipped, so a scene may lack some of them. The field name is part of the
// warning's key, such as "UIManager.menuPanel", which gives each panel its own single warning
// instead of one per state change.
void UIManager::Show(engine::Ref<engine::SceneObject>& panel, const char* field, bool on) {
    if (panel) {
        panel->setActive(on);
        return;
    }
    engine::Log::warningOnce(std::string("UIManager.") + field, std::string("UIManager: ") + field + " is not set.");
}

void UIManager::GameStateChangedCallback(GameState gameState) {
    switch (gameState) {
        case GameState::Menu: SetMenu(); break;
        case GameState::Game: SetGame(); break;
        case GameState::Gameover: StartControlTimer(); break;
        // This state moves no panel; the settings panel is opened by SettingsButtonCallback.
        case GameState::Settings: break;
        case GameState::Revive:
            SetRevive();
            engine::Log::info("revive");
            break;
    }
}

void UIManager::StartControlTimer() {
    // Called by its registered name one second later, so the game panel stays up for that time.
    // The best score below is worked out at once, not after the delay.
    callLater("SetGameover", kGameoverPanelDelay);
    if (ScoreManager* s = Score("storing the best score")) s->CalculateBestScore();
}

// This setter and the others up to SetModes write the same six panels in full, so the result does
// not depend on which one was up before. A new panel of this kind has to be added to each of them.
// skinsPanel is not in the set: SetSkins shows it.
void UIManager::SetMenu() {
    Show(menuPanel, "menuPanel", true);
    Show(modesPanel, "modesPanel", false);
    Show(gamePanel, "gamePanel", false);
    Show(gameoverPanel, "gameoverPanel", false);
    Show(gameoverFinishPanel, "gameoverFinishPanel", false);
    Show(settingsPanel, "settingsPanel", false);
}

void UIManager::SetGame() {
    Show(gamePanel, "gamePanel", true);
    Show(modesPanel, "modesPanel", false);
    Show(menuPanel, "menuPanel", false);
    Show(gameoverPanel, "gameoverPanel", false);
    Show(gameoverFinishPanel, "gameoverFinishPanel", false);
    Show(settingsPanel, "settingsPanel", false);
}

// A revived round uses the same layout as a running one.
void UIManager::SetRevive() { SetGame(); }

void UIManager::SetGameover() {
    Show(gameoverPanel, "gameoverPanel", true);
    Show(modesPanel, "modesPanel", false);
    Show(menuPanel, "menuPanel", false);
    Show(gamePanel, "gamePanel", false);
    Show(gameoverFinishPanel, "gameoverFinishPanel", false);
    Show(settingsPanel, "settingsPanel", false);
}

void UIManager::SetGameoverFinish() {
    Show(gameoverFinishPanel, "gameoverFinishPanel", true);
    Show(modesPanel, "modesPanel", false);
    Show(gameoverPanel, "gameoverPanel", false);
    Show(menuPanel, "menuPanel", false);
    Show(gamePanel, "gamePanel", false);
    Show(settingsPanel, "settingsPanel", false);
}

void UIManager::SetSettings() {
    Show(gameoverPanel, "gameoverPanel", false);
    Show(modesPanel, "modesPanel", false);
    Show(gameoverFinishPanel, "gameoverFinishPanel", false);
    Show(menuPanel, "menuPanel", false);
    Show(gamePanel, "gamePanel", false);
    Show(settingsPanel, "settingsPanel", true);
}

void UIManager::SetModes() {
    Show(gameoverPanel, "gameoverPanel", false);
    Show(modesPanel, "modesPanel", true);
    Show(gameoverFinishPanel, "gameoverFinishPanel", false);
    Show(menuPanel, "menuPanel", false);
    Show(gamePanel, "gamePanel", false);
    Show(settingsPanel, "settingsPanel", false);
}

void UIManager::SetSkins() {
    Show(menuPanel, "menuPanel", false);
    Show(skinsPanel, "skinsPanel", true);
}

void UIManager::PlayButtonCallback() {
    if (GameManager* gm = Game("Play")) gm->SetGameState();
    // Runs even without a GameManager, so the panels still switch. If the state change has already
    // called SetGame, this writes the same values again.
    SetGame();
}

void UIManager::PlayReviveCallback() {
    if (GameManager* gm = Game("revive by video")) gm->SetReviveState();
}

// The balance and the GameManager are both checked before anything changes, and payment comes
// last, so a missing GameManager costs no coins. With the price at 300, a balance of 300 passes
// and 299 returns without a message.
void UIManager::PlayRevivePopCallback() {
    ScoreManager* s = Score("revive for coins");
    if (!s || s->coins < kRevivePrice) return;
    GameManager* gm = Game("revive for coins");
    if (!gm) return;
    gm->SetReviveStateOn();
    // The revive's listeners may have changed the scene; look again before paying.
    if (ScoreManager* after = Score("paying for the revive")) after->DecreaseCoins(kRevivePrice);
}

void UIManager::MixCallback() {
    if (GameManager* gm = Game("mix")) gm->SetMix();
}

// The finish panel comes first, so it appears even when there is no ScoreManager to work out the
// rewards.
void UIManager::NoThanksButtonCallback() {
    SetGameoverFinish();
    if (ScoreManager* s = Score("the game's rewards")) s->CalculateOranges();
}

// Loading the active scene again starts the next round from the scene's initial setup; static
// members keep their values.
void UIManager::NextButtonCallback() { engine::Scenes::load(engine::Scenes::activeIndex()); }

void UIManager::SettingsButtonCallback() { SetSettings(); }

void UIManager::CloseSettingsPanel() { SetMenu(); }

void UIManager::ModesButtonCallback() { SetModes(); }

void UIManager::SkinsMenu() {
    SetSkins();
    // Only the position is set; the camera keeps its rotation.
    if (mainCamera) mainCamera->transform().setPosition(kSkinsCameraPosition);
    else engine::Log::warning("UIManager: mainCamera is not set; the camera stays where it is.");
}

// A reload instead of a panel switch: it also undoes the camera move made by SkinsMenu, which has
// no counterpart here.
void UIManager::BackFromSkins() { engine::Scenes::load(engine::Scenes::activeName()); }

void UIManager::BuildWorld() { engine::Scenes::load("BuildScene"); }

void UIManager::ShowLeaderBoard() {
    // The service's own screen, asked for directly: the leaderboard holder is not needed here.
    if (engine::Leaderboard* s = engine::leaderboardService()) s->showLeaderboardUI();
    else engine::Log::warning("UIManager: no leaderboard service; the leaderboard is not shown.");
}

std::filesystem::path UIManager::PrivacyPolicyFile() const {
    if (isWebAddress(privacyPolicyUrl)) return {};
    std::filesystem::path rel(privacyPolicyUrl);
    // Absolute paths are refused because joining one to the assets root with "/" would discard the
    // root.
    bool inside = !rel.empty() && rel.is_relative();
    // Compared part by part: "web/../a.html" is refused, while a name that merely contains two
    // dots, such as "a..b.html", passes.
    for (const auto& part : rel) inside = inside && part != "..";
    std::error_code ec;
    // weakly_canonical accepts a path whose end does not exist, so the test below still has to
    // confirm a regular file. That test reads ec before is_regular_file writes to it again.
    std::filesystem::path file = std::filesystem::weakly_canonical(engine::Assets::root() / rel, ec);
    if (!inside || ec || !std::filesystem::is_regular_file(file, ec)) {
        engine::Log::error("UIManager.privacyPolicyUrl: '" + privacyPolicyUrl +
                           "' is neither a web address nor a page in the assets folder.");
        return {};
    }
    return file;
}

void UIManager::PrivacyPolicyButton() {
    const bool web = isWebAddress(privacyPolicyUrl);
    // PrivacyPolicyFile returns an empty path for web addresses too, so the two cases are told
    // apart by the web flag and not by emptiness. For a local page, empty means the error has
    // already been logged.
    std::filesystem::path file = web ? std::filesystem::path() : PrivacyPolicyFile();
    if (!web && file.empty()) return;
    const std::string address = web ? privacyPolicyUrl : fileUrl(file);
    engine::Engine* e = engine::Engine::currentOrNull();
    // Checked after the address is worked out, so a bad page setting is reported in headless runs
    // as well. With no current engine the page is opened.
    if (e && e->options().headless) {
        engine::Log::info("Privacy policy: " + address + " (not opened without a window)");
        return;
    }
    if (web) openUrl(privacyPolicyUrl, pageOpener);
    else openLocalFile(file, pageOpener);
}

}  // namespace game
