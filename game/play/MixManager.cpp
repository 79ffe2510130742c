/*
 * Keeps the stored count of mixes and shows it on a label and two icons. On start the count is
 * read from the store and drawn; after that DecreaseMixes and AddMixes change it, redraw it and
 * write it back with a flush. UpdateMixText ends with MixImage, so a text refresh also switches
 * the icons. Instance gives other code the first counter created.
 */
#include "game/play/MixManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/play/GameTypes.h"

namespace game {

engine::Ref<MixManager> MixManager::Instance;

void MixManager::describe(engine::ClassBuilder<MixManager>& c) {
    c.staticField("Instance", &MixManager::Instance)
        .field("mixesCount", &MixManager::mixesCount)
        .field("rewardMix", &MixManager::rewardMix)
        .field("availableMix", &MixManager::availableMix)
        .field("mixes", &MixManager::mixes);
    c.method("DecreaseMixes", &MixManager::DecreaseMixes)
        .method("AddMixes", &MixManager::AddMixes)
        .method("LoadData", &MixManager::LoadData)
        .method("UpdateMixText", &MixManager::UpdateMixText)
        .method("MixImage", &MixManager::MixImage)
        .method("SaveMixesData", &MixManager::SaveMixesData);
}

void MixManager::onCreate() {
    // The first counter stays the holder; a second one keeps working on its own.
    if (!Instance) Instance = this;
}

void MixManager::onStart() {
    // Loading comes first, or the label and icons would show the default 0 instead of the stored
    // count.
    LoadData();
    UpdateMixText();
    MixImage();
}

void MixManager::LoadData() { mixes = engine::store().getInt(mixesKey, 0); }

void MixManager::UpdateMixText() {
    if (mixesCount) mixesCount->setText(std::to_string(mixes));
    else engine::Log::warningOnce("MixManager.mixesCount", "MixManager: no mixesCount label; the count is not shown.");
    MixImage();
}

void MixManager::MixImage() {
    // Zero and below both count as none: at 0 rewardMix is on, at 1 availableMix is.
    bool none = mixes < 1;
    if (rewardMix) rewardMix->setActive(none);
    if (availableMix) availableMix->setActive(!none);
    if (!rewardMix || !availableMix)
        engine::Log::warningOnce("MixManager.icons", "MixManager: a mix icon is not set; it is not switched.");
}

void MixManager::SaveMixesData() {
    engine::store().setInt(mixesKey, mixes);
    engine::store().flush();
}

void MixManager::DecreaseMixes(int decreaseMix) {
    // Widened before the sign change, since negating the lowest int would overflow.
    mixes = saturatingAdd(mixes, -static_cast<int64_t>(decreaseMix));
    UpdateMixText();
    SaveMixesData();
}

void MixManager::AddMixes(int addMix) {
    mixes = saturatingAdd(mixes, addMix);
    UpdateMixText();
    SaveMixesData();
}

}  // namespace game
