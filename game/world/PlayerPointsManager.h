#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// The world-building scene's orange wallet: the in-memory copy of the stored orange total that the areas spend
// from and store back.
class PlayerPointsManager : public engine::Component {
    MD_COMPONENT(PlayerPointsManager)
public:
    static engine::Ref<PlayerPointsManager> Instance;
    inline static const std::string orangesKey = "orangesKey";

    int currentPoints = 0;
    engine::Ref<engine::Text> pointsText;

    void onCreate() override;
    void onStart() override;

    void UpdatePointsText();
    void SavePoints();
    // Kept for scene data that binds it; it changes nothing.
    void LoadPoints();
};

}  // namespace game
