#pragma once
#include "engine/core/Component.h"

namespace game {

// The replay button: always back to the default mode.
class Events : public engine::Component {
    MD_COMPONENT(Events)
public:
    void ReplayGame();
};

}  // namespace game
