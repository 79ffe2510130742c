#pragma once
#include "engine/core/Component.h"

namespace game {

class FruitManager;

// On every claw template: tells the drop controller, at the claw's start, that a claw exists.
class ClawSpawed : public engine::Component {
    MD_COMPONENT(ClawSpawed)
public:
    void onStart() override;

private:
    engine::Ref<FruitManager> fruitManager;
};

}  // namespace game
