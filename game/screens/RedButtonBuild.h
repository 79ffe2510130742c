#pragma once
#include "engine/core/Component.h"

namespace game {

// The badge on the world-building button: shown while there are oranges to spend and areas left to build.
class RedButtonBuild : public engine::Component {
    MD_COMPONENT(RedButtonBuild)
public:
    // This reader's own default when the world has never been opened.
    static constexpr int kDefaultAreasRemaining = 3;

    void onStart() override;
};

}  // namespace game
