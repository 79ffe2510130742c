#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// The kept-alive holder of the platform's leaderboard: opens the service's screen from a button. It signs in to
// nothing and reports no score.
class LeaderBoard : public engine::Component {
    MD_COMPONENT(LeaderBoard)
public:
    static engine::Ref<LeaderBoard> Instance;

    void onCreate() override;
    void onStart() override;

    void ShowLeaderBoard();
    void ReportHighScore(int score);

    const std::string& LeaderId() const { return leaderid; }

private:
    static void HighScoreCheck(bool result);
    void ProcessAuthentication(bool success);

    std::string leaderid = "mergedrop_best_score";  // a setting; scene data may give another
    bool duplicate = false;
};

}  // namespace game
