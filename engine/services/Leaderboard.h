#pragma once
// The leaderboard service as the game sees it: it shows its own leaderboard screen, and it makes leaderboard
// objects whose identifier the caller sets. Self-contained, like AdService.h.
#include <string>

#include "engine/core/Engine.h"

namespace engine {

// One leaderboard as the service describes it; the identifier is a setting of the caller.
class LeaderboardObject {
public:
    void setId(std::string id) { id_ = std::move(id); }
    const std::string& id() const { return id_; }

private:
    std::string id_;
};

class Leaderboard {
public:
    virtual ~Leaderboard() = default;
    // Shows the service's leaderboard screen over the game (no identifier, no player needed).
    virtual void showLeaderboardUI() = 0;
    virtual LeaderboardObject createLeaderboard() = 0;
};

class LeaderboardHost : public Module {
public:
    virtual Leaderboard& leaderboard() = 0;
};

// The current engine's leaderboard service, or null when none is installed.
inline Leaderboard* leaderboardService() {
    Engine* e = Engine::currentOrNull();
    LeaderboardHost* host = e ? e->module<LeaderboardHost>() : nullptr;
    return host ? &host->leaderboard() : nullptr;
}

}  // namespace engine
