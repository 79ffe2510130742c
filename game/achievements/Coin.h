#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class AchievementManager;
class AchievementUIManager;

// A designer's test panel: each button sets one progress key to 1 and rebuilds the achievements panel beside it;
// one button resets the key "Coin". It never saves.
class Coin : public engine::Component {
    MD_COMPONENT(Coin)
public:
    void onStart() override;

    void PlayAny();
    void PlayCroco();
    void PlayMuscle();
    void Points();
    void PointsCroco();
    void PointsMuscle();
    void GetOranges();
    void UseMix();
    void UseRevive();
    void UnlockArea();
    void CompleteAchievement();
    void GetCroco();
    void GetMuscle();
    void DoubleCrocs();
    void DoubleMuscles();
    void ResetCoin();

private:
    void Report(const char* key);
    void Rebuild();

    engine::Ref<AchievementManager> achievementManager;
    engine::Ref<AchievementUIManager> achievementUIManager;
};

}  // namespace game
