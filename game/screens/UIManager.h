#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/play/GameTypes.h"

namespace game {

class ScoreManager;

// Keeps a play scene's panels in step with the game state and answers the play scene's buttons.
class UIManager : public engine::Component {
    MD_COMPONENT(UIManager)
public:
    static constexpr int kRevivePrice = 300;
    static constexpr float kGameoverPanelDelay = 1.0f;
    static constexpr engine::Vec3 kSkinsCameraPosition{0, 7.2f, -8.5f};

    engine::Ref<engine::SceneObject> mainCamera;
    // Settings: the privacy page (a web address, or a page shipped in the assets folder, by its path there) and
    // the program that opens it.
    std::string privacyPolicyUrl = "web/privacy.html";
    std::string pageOpener = "xdg-open";

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void PlayButtonCallback();
    void PlayReviveCallback();
    void PlayRevivePopCallback();
    void MixCallback();
    void NoThanksButtonCallback();
    void NextButtonCallback();
    void SettingsButtonCallback();
    void CloseSettingsPanel();
    void ModesButtonCallback();
    void SkinsMenu();
    void BackFromSkins();
    void BuildWorld();
    void ShowLeaderBoard();
    void PrivacyPolicyButton();

    // The shipped page that privacyPolicyUrl names, as an absolute path; empty (with a logged error) when it names
    // none or leaves the assets folder. Empty too for a web address.
    std::filesystem::path PrivacyPolicyFile() const;

private:
    void GameStateChangedCallback(GameState gameState);
    void SetMenu();
    void SetGame();
    void SetRevive();
    void SetGameover();
    void SetGameoverFinish();
    void SetSettings();
    void SetModes();
    void SetSkins();
    void StartControlTimer();
    void Show(engine::Ref<engine::SceneObject>& panel, const char* field, bool on);
    ScoreManager* Score(const char* action);

    engine::Ref<ScoreManager> scoreManager;
    engine::Ref<engine::SceneObject> menuPanel;
    engine::Ref<engine::SceneObject> gamePanel;
    engine::Ref<engine::SceneObject> gameoverPanel;
    engine::Ref<engine::SceneObject> gameoverFinishPanel;
    engine::Ref<engine::SceneObject> settingsPanel;
    engine::Ref<engine::SceneObject> modesPanel;
    engine::Ref<engine::SceneObject> skinsPanel;
    engine::Ref<engine::SceneObject> fadeStart;
};

}  // namespace game
