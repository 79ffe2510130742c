#pragma once
#include "engine/core/Component.h"

namespace game {

// The title's Play button, taken only once the title has been up for a moment.
class MainMenu : public engine::Component {
    MD_COMPONENT(MainMenu)
public:
    static constexpr float kPlayDelay = 1.2f;

    void onStart() override;
    void PlayGame();
    void CanPlayGame() { canPlayGame = true; }
    bool CanPlay() const { return canPlayGame; }

private:
    bool canPlayGame = false;
};

}  // namespace game
