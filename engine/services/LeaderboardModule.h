#pragma once
#include <string>

#include "engine/core/Commands.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/services/LocalLeaderboard.h"

namespace engine {

// The leaderboard of the desktop build: the local stand-in, its screen drawn over everything, an input shield
// while it shows, its close button and the runner's `leaderboard` command.
class LeaderboardModule : public LeaderboardHost {
public:
    explicit LeaderboardModule(Engine& engine);

    Leaderboard& leaderboard() override { return board_; }
    LocalLeaderboard& local() { return board_; }

    // What Escape (or a phone's back key) does: closes the screen; false when it was not showing.
    bool back() { return board_.close(); }

    void input() override;
    void shutdown() override;

    // The object that stands for the open screen (it takes every pointer hit); absent while closed.
    SceneObject* screen() const { return screen_.get(); }

private:
    void opened();
    void closed();

    Engine& engine_;
    LocalLeaderboard board_;
    int drawHook_ = 0;
    Ref<SceneObject> screen_;
    bool pressOnClose_ = false;
    bool closeAsked_ = false;
};

// Where the screen's parts lie on a screen of w x h pixels; the close button and the cross both close it.
struct LeaderboardLayout {
    float unit = 1;  // 1 at the default portrait size
    Rect card, ribbon, entry, cross, closeButton;
    bool closes(Vec2 p) const { return cross.contains(p) || closeButton.contains(p); }
};
LeaderboardLayout leaderboardLayout(float width, float height);
void drawLeaderboardOverlay(DrawList& list, const LocalLeaderboard& board);

// The runner's `leaderboard show|back`.
struct CommandContext;
bool leaderboardCommand(CommandContext& c, std::string& error);

// The open screen as dumps see it.
class LeaderboardScreen : public Component {
    MD_COMPONENT(LeaderboardScreen)
public:
    bool hasScore = false;
    int bestScore = 0;
};

}  // namespace engine
