/*
 * Turns button presses into progress reports for trying out achievements by hand. The key buttons
 * go through Report, which sends the key to the registry and then has the panel rebuilt; ResetCoin
 * follows the same path with a reset. Both component references are found in onStart, and a press
 * without a registry changes nothing.
 */
#include "game/achievements/Coin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/AchievementUIManager.h"

namespace game {

void Coin::describe(engine::ClassBuilder<Coin>& c) {
    c.field("achievementManager", &Coin::achievementManager)
        .field("achievementUIManager", &Coin::achievementUIManager);
    c.method("PlayAny", &Coin::PlayAny)
        .method("PlayCroco", &Coin::PlayCroco)
        .method("PlayMuscle", &Coin::PlayMuscle)
        .method("Points", &Coin::Points)
        .method("PointsCroco", &Coin::PointsCroco)
        .method("PointsMuscle", &Coin::PointsMuscle)
        .method("GetOranges", &Coin::GetOranges)
        .method("UseMix", &Coin::UseMix)
        .method("UseRevive", &Coin::UseRevive)
        .method("UnlockArea", &Coin::UnlockArea)
        .method("CompleteAchievement", &Coin::CompleteAchievement)
        .method("GetCroco", &Coin::GetCroco)
        .method("GetMuscle", &Coin::GetMuscle)
        .method("DoubleCrocs", &Coin::DoubleCrocs)
        .method("DoubleMuscles", &Coin::DoubleMuscles)
        .method("ResetCoin", &Coin::ResetCoin);
}

void Coin::onStart() {
    achievementManager = engine::findFirst<AchievementManager>();
    achievementUIManager = engine::findFirst<AchievementUIManager>(true);
    if (!achievementManager) engine::Log::warning("Coin: no achievement registry; the test buttons do nothing.");
}

// The panel is optional: without one the registry is still updated and only the redraw is skipped.
void Coin::Rebuild() {
    if (AchievementUIManager* ui = achievementUIManager.get()) ui->UpdateAchievementUI();
}

// A set, not an add: a second press leaves the progress at 1.
void Coin::Report(const char* key) {
    AchievementManager* m = achievementManager.get();
    if (!m) return;
    // The report goes first because the rebuild reads the registry's current values; the other way
    // round the panel would lag one press behind.
    m->AddProgress(key, 1);
    Rebuild();
}

// The literals below are the progress keys that an achievement names in its currency field, so
// changing one here cuts the button off from the achievements listening to it.
void Coin::PlayAny() { Report("any"); }
void Coin::PlayCroco() { Report("croco"); }
void Coin::PlayMuscle() { Report("muscle"); }
void Coin::Points() { Report("points"); }
void Coin::PointsCroco() { Report("crocopoints"); }
void Coin::PointsMuscle() { Report("musclepoints"); }
void Coin::GetOranges() { Report("oranges"); }
void Coin::UseMix() { Report("mix"); }
void Coin::UseRevive() { Report("revive"); }
void Coin::UnlockArea() { Report("area"); }
void Coin::CompleteAchievement() { Report("achiv"); }
void Coin::GetCroco() { Report("croco-tobbo"); }
void Coin::GetMuscle() { Report("muscle-tobbo"); }
void Coin::DoubleCrocs() { Report("doublecroc"); }
void Coin::DoubleMuscles() { Report("doublemuscle"); }

// The log line comes before the registry check, so a press shows up in the log even when there is
// nothing to reset.
void Coin::ResetCoin() {
    engine::Log::info("vihg");
    AchievementManager* m = achievementManager.get();
    if (!m) return;
    m->ResetProgress("Coin", 0);
    Rebuild();
}

}  // namespace game
