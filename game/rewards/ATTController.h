#pragma once
#include "engine/core/Component.h"

namespace game {

// Holds no fields and does nothing; scenes that carry it keep loading.
class ATTController : public engine::Component {
    MD_COMPONENT(ATTController)
};

}  // namespace game
