/*
 * Keeps the preview picture in step with the piece FruitManager has drawn, by refilling it on each
 * onNextFruitIndexSet.
 */
#include "game/play/FruitManagerUI.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/play/FruitManager.h"

namespace game {

void FruitManagerUI::describe(engine::ClassBuilder<FruitManagerUI>& c) {
    c.field("nextFruitImage", &FruitManagerUI::nextFruitImage).field("fruitManager", &FruitManagerUI::fruitManager);
    c.method("UpdateNextFruitImage", &FruitManagerUI::UpdateNextFruitImage);
}

// Subscribes here rather than in a start step, because FruitManager raises its first draw from
// onStart.
void FruitManagerUI::onCreate() {
    FruitManager::onNextFruitIndexSet.add(this, &FruitManagerUI::UpdateNextFruitImage);
}

void FruitManagerUI::onDestroy() {
    FruitManager::onNextFruitIndexSet.remove(this, &FruitManagerUI::UpdateNextFruitImage);
}

void FruitManagerUI::UpdateNextFruitImage() {
    // An empty link is filled from the same object on first use.
    if (!fruitManager) fruitManager = getComponent<FruitManager>();
    if (!fruitManager || !nextFruitImage) {
        engine::Log::warningOnce("FruitManagerUI.refs", "FruitManagerUI: no drop controller or preview image; the preview is not filled.");
        return;
    }
    std::string path = fruitManager->GetNextFruitSprite();
    if (path.empty()) {
        // No path means no piece to show, so the old picture is cleared.
        nextFruitImage->setSprite({});
        return;
    }
    engine::ReadContext ctx("next piece preview");
    engine::Asset<engine::Sprite> sprite;
    sprite.path = path;
    sprite.ptr = engine::Assets::load<engine::Sprite>(path, ctx);
    // A failed load, by contrast, leaves the previous picture in place.
    if (!sprite.ptr) {
        engine::Log::warning("FruitManagerUI: the next piece's sprite '" + path + "' did not load: " + ctx.errorText());
        return;
    }
    nextFruitImage->setSprite(sprite);
}

}  // namespace game
