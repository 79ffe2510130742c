#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Renderer;
}

namespace game {

// Fades the background gradient's two colours to their targets once, when it starts.
class ChangeMaterialColors : public engine::Component {
    MD_COMPONENT(ChangeMaterialColors)
public:
    std::string objectName = "BgColor";
    engine::Color targetTopColor{1, 0, 0, 1};
    engine::Color targetBottomColor{0, 0, 1, 1};
    float duration = 0.3f;

    void onStart() override;

private:
    engine::Sequence ChangeColors();

    // The background renderer; its first material is that renderer's own copy.
    engine::Ref<engine::Renderer> targetMaterial;
};

}  // namespace game
