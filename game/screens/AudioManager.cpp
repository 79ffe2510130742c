/*
 * Turns merge and drop broadcasts into sound effects through a single source. The subscribed
 * callbacks discard any event arguments and forward to the play methods, which choose a clip and
 * hand it to PlayClip. Both kinds of effect set their clip on that one source, so a drop right
 * after a merge takes the merge's clip off it. Subscriptions made in onCreate are taken back in
 * onDestroy, with the same object and method pairs.
 */
#include "game/screens/AudioManager.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/FruitManager.h"
#include "game/play/MergeManager.h"

namespace game {

void AudioManager::describe(engine::ClassBuilder<AudioManager>& c) {
    c.field("mergeSource", &AudioManager::mergeSource)
        .field("mergeClips", &AudioManager::mergeClips)
        .field("dropSound", &AudioManager::dropSound);
    c.method("PlayMergeSound", &AudioManager::PlayMergeSound)
        .method("PlayDropSound", &AudioManager::PlayDropSound)
        .method("SFXValueChangedCallback", &AudioManager::SFXValueChangedCallback);
}

void AudioManager::onCreate() {
    MergeManager::onMergeProcessed.add(this, &AudioManager::MergeProcessedCallback);
    FruitManager::onDrop.add(this, &AudioManager::DropCallback);
}

void AudioManager::onDestroy() {
    MergeManager::onMergeProcessed.remove(this, &AudioManager::MergeProcessedCallback);
    FruitManager::onDrop.remove(this, &AudioManager::DropCallback);
}

void AudioManager::MergeProcessedCallback(FruitType, engine::Vec2) { PlayMergeSound(); }

void AudioManager::DropCallback() { PlayDropSound(); }

void AudioManager::PlayClip(const engine::Asset<engine::SoundClip>& clip) {
    if (!mergeSource) {
        engine::Log::warningOnce("AudioManager.mergeSource", "AudioManager: mergeSource is not set; effects are silent.");
        return;
    }
    mergeSource->setClip(clip);
    mergeSource->play();
}

void AudioManager::PlayMergeSound() {
    if (mergeClips.empty()) {
        engine::Log::warningOnce("AudioManager.mergeClips", "AudioManager: no merge clips; merges are silent.");
        return;
    }
    // The upper bound has to be exclusive for the index to stay valid: with 3 clips, i may be 0, 1
    // or 2. The empty list has already returned above.
    int i = engine::Random::range(0, static_cast<int>(mergeClips.size()));
    PlayClip(mergeClips[static_cast<size_t>(i)]);
}

void AudioManager::PlayDropSound() { PlayClip(dropSound); }

void AudioManager::SFXValueChangedCallback(bool sfxActive) {
    if (mergeSource) mergeSource->setMute(!sfxActive);
}

}  // namespace game
