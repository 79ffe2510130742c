/*
 * Adds the screen components and some play-scene components to the engine's class registry, each
 * under a string equal to its class name. It is one plain function without state of its own, and
 * it has to run before these classes are looked up by name.
 */
#include "engine/core/Reflection.h"
#include "game/play/CameraManager.h"
#include "game/play/FruitManagerUI.h"
#include "game/play/HookManager.h"
#include "game/play/Laser.h"
#include "game/play/MergePushEffect.h"
#include "game/play/MixManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/AudioOnOff.h"
#include "game/screens/AudioOnOff1.h"
#include "game/screens/DontDistroy.h"
#include "game/screens/Events.h"
#include "game/screens/FadeProgression.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ModesManager.h"
#include "game/screens/PlayerManager.h"
#include "game/screens/RedButton.h"
#include "game/screens/RedButtonBuild.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/ShakeScript.h"
#include "game/screens/SoundOff.h"
#include "game/screens/StopPhisicsStartScene.h"
#include "game/screens/UIManager.h"

namespace game {

// The names are typed by hand, so renaming a class does not change the string it is registered
// under. Change a string only together with the data that uses it.
void registerScreenComponents() {
    engine::ClassRegistry::add<UIManager>("UIManager");
    engine::ClassRegistry::add<SettingsManager>("SettingsManager");
    engine::ClassRegistry::add<AudioManager>("AudioManager");
    engine::ClassRegistry::add<AudioOnOff>("AudioOnOff");
    // Listens to broadcasts of AudioOnOff and SettingsManager, but those are static members, so
    // its place among these lines does not matter.
    engine::ClassRegistry::add<DontDistroy>("DontDistroy");
    engine::ClassRegistry::add<MainMenu>("MainMenu");
    engine::ClassRegistry::add<ModesManager>("ModesManager");
    engine::ClassRegistry::add<Events>("Events");
    // Badges, tap-to-start and small scene pieces.
    engine::ClassRegistry::add<RedButton>("RedButton");
    engine::ClassRegistry::add<RedButtonBuild>("RedButtonBuild");
    engine::ClassRegistry::add<PlayerManager>("PlayerManager");
    engine::ClassRegistry::add<ShakeScript>("ShakeScript");
    engine::ClassRegistry::add<FadeProgression>("FadeProgression");
    engine::ClassRegistry::add<StopPhisicsStartScene>("StopPhisicsStartScene");
    // Older switches that scene data may still carry.
    engine::ClassRegistry::add<SoundOff>("SoundOff");
    // A class apart from AudioOnOff, with its own static musicOn: flipping one leaves the other's
    // flag unchanged.
    engine::ClassRegistry::add<AudioOnOff1>("AudioOnOff1");
    // Play-scene pieces that sit around the drop controller.
    engine::ClassRegistry::add<MixManager>("MixManager");
    // This class, like MixManager before it and the four after it, comes from game/play.
    engine::ClassRegistry::add<CameraManager>("CameraManager");
    engine::ClassRegistry::add<MergePushEffect>("MergePushEffect");
    engine::ClassRegistry::add<HookManager>("HookManager");
    engine::ClassRegistry::add<Laser>("Laser");
    engine::ClassRegistry::add<FruitManagerUI>("FruitManagerUI");
}

}  // namespace game
