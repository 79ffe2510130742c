#pragma once
#include "engine/core/Component.h"

namespace game {

// On the title's falling decoration: once a piece first lands, everything settles and the scene's 3D bodies are
// frozen where they lie, so the picture holds still under the logo.
class StopPhisicsStartScene : public engine::Component {
    MD_COMPONENT(StopPhisicsStartScene)
public:
    static constexpr float kStopDelay = 0.8f;

    void onStart() override;
    void onContactEnter3D(const engine::Contact3D& contact) override;

private:
    void StopPhisics();

    bool canCollide = false;
};

}  // namespace game
