#pragma once
#include "engine/core/Component.h"

namespace game {

// The badge on the menu's Modes button: shown until the player dismisses it, then gone for good.
class RedButton : public engine::Component {
    MD_COMPONENT(RedButton)
public:
    static constexpr const char* kKey = "RedButton";
    static constexpr int kDismissed = 2;

    void onStart() override;
    // A button: dismisses the badge.
    void RedButtonOff();

private:
    int redButtonOn = 0;
};

}  // namespace game
