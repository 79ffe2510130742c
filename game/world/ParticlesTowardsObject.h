#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Steers every live particle of its particle system straight towards a target at a fixed speed.
class ParticlesTowardsObject : public engine::Component {
    MD_COMPONENT(ParticlesTowardsObject)
public:
    engine::Ref<engine::SceneObject> target;
    float speed = 5;

    void onStart() override;
    void onUpdate() override;

    size_t BufferSize() const { return particles.size(); }

private:
    engine::Ref<engine::ParticleSystem> particlesSystem;
    std::vector<engine::Particle> particles;  // reused between frames, grown when the live count exceeds it
};

}  // namespace game
