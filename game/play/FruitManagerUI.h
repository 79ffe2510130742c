#pragma once
#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class FruitManager;

// The preview of the piece that comes next.
class FruitManagerUI : public engine::Component {
    MD_COMPONENT(FruitManagerUI)
public:
    void onCreate() override;
    void onDestroy() override;

    void UpdateNextFruitImage();

private:
    engine::Ref<engine::Image> nextFruitImage;
    engine::Ref<FruitManager> fruitManager;
};

}  // namespace game
