#include "engine/services/LocalLeaderboard.h"

#include "engine/storage/KeyValueStore.h"

namespace engine {

void LocalLeaderboard::showLeaderboardUI() {
    // The stored value as it stands now: a second request while open shows it again.
    Engine* e = Engine::currentOrNull();
    int best = e ? e->store().getInt(scoreKey_, 0) : 0;
    hasScore_ = best > 0;
    bestScore_ = hasScore_ ? best : 0;
    if (showing_) return;
    showing_ = true;
    if (onShowingChanged) onShowingChanged(true);
}

bool LocalLeaderboard::close() {
    if (!showing_) return false;
    showing_ = false;
    if (onShowingChanged) onShowingChanged(false);
    return true;
}

}  // namespace engine
