#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Writes a fixed area name into the scene's area-name label when its object starts.
class NameOfComingSoon : public engine::Component {
    MD_COMPONENT(NameOfComingSoon)
public:
    std::string nameOfArea;

    void onStart() override;
};

}  // namespace game
