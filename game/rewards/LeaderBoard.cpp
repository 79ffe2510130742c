/*
 * Keeps one leaderboard object alive between scenes and opens the platform's leaderboard screen on
 * request. onCreate settles which instance is the holder and onStart relies on that result, so a
 * duplicate is not kept alive. The service is fetched at each use and may be absent, in which case
 * nothing is shown.
 */
#include "game/rewards/LeaderBoard.h"
#include "game/KeepFirst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Leaderboard.h"

namespace game {

engine::Ref<LeaderBoard> LeaderBoard::Instance;

void LeaderBoard::describe(engine::ClassBuilder<LeaderBoard>& c) {
    c.staticField("Instance", &LeaderBoard::Instance).field("leaderid", &LeaderBoard::leaderid);
    c.method("ShowLeaderBoard", &LeaderBoard::ShowLeaderBoard).method("ReportHighScore", &LeaderBoard::ReportHighScore);
}

void LeaderBoard::onCreate() {
    // A newcomer in a scene loaded later goes with its whole object; the first holder stays.
    duplicate = !keepFirst(Instance, *this);
}

void LeaderBoard::onStart() {
    if (duplicate) return;
    engine::keepAlive(&object());
}

void LeaderBoard::ShowLeaderBoard() {
    if (engine::Leaderboard* s = engine::leaderboardService()) s->showLeaderboardUI();
    else engine::Log::warning("LeaderBoard: no leaderboard service; the leaderboard is not shown.");
}

// Ignores the score, but it is registered in describe, so callers by name still find it.
void LeaderBoard::ReportHighScore(int) {}

void LeaderBoard::HighScoreCheck(bool) {}

void LeaderBoard::ProcessAuthentication(bool success) {
    if (!success) return;
    engine::Leaderboard* s = engine::leaderboardService();
    if (!s) return;
    s->createLeaderboard();  // discarded, as before
    engine::LeaderboardObject board = s->createLeaderboard();
    board.setId(leaderid);
}

}  // namespace game
