#pragma once
// The leaderboard of the desktop build: a screen over the game that lists this device's stored best score.
// Nothing is sent anywhere and nothing is signed in to.
#include <functional>
#include <string>

#include "engine/services/Leaderboard.h"

namespace engine {

class LocalLeaderboard : public Leaderboard {
public:
    void showLeaderboardUI() override;
    LeaderboardObject createLeaderboard() override {
        ++created_;
        return {};
    }

    // Closes the screen (its close button, Escape); false when it was not showing.
    bool close();
    bool showing() const { return showing_; }

    // The stored key whose value is this device's entry, read each time the screen opens.
    void setScoreKey(std::string key) { scoreKey_ = std::move(key); }
    const std::string& scoreKey() const { return scoreKey_; }
    bool hasScore() const { return hasScore_; }
    int bestScore() const { return bestScore_; }
    int created() const { return created_; }

    // Told when the screen opens or closes (the input shield follows it).
    std::function<void(bool showing)> onShowingChanged;

private:
    std::string scoreKey_ = "bestScoreKey";
    bool showing_ = false;
    bool hasScore_ = false;
    int bestScore_ = 0;
    int created_ = 0;
};

}  // namespace engine
