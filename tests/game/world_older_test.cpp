// The older area manager, the press forwarder and the older orange button that scene data may still carry.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/world/Buttons.h"
#include "game/world/PlayerPointsManager.h"
#include "game/world/PrefabManager.h"
#include "game/world/RevelaButton.h"
#include "game/world/UnlockableObjectsManager.h"
#include "game/world/UnlockableObjectsManagervechi.h"
#include "tests/game/world_Support.h"

using namespace game;
using namespace world_test;

namespace {

AreaManagerBase& shownArea(PrefabManager& carousel) {
    return *carousel.CurrentPrefabInstance()->getComponent<AreaManagerBase>();
}

}  // namespace

TEST_F(WorldFixture, AnObjectCompletesNearlyDoneInTheLiveManagerButOnlyAtZeroInTheOlder) {
    struct Case {
        const char* scene;
        const char* id;
        bool completes;
    };
    for (const Case& c : {Case{"W", "A0", true}, Case{"WOld", "Old0", false}}) {
        SCOPED_TRACE(c.scene);
        eng->store().deleteAll();
        eng->store().setFloat(std::string(c.id) + "Object0RevealPercentage", 0.103f);
        open(c.scene, 1000);
        AreaManagerBase& a = shownArea(carousel());
        a.Activate();  // the carousel makes only the live manager playable; scene data binds this for the older
        a.OnRevealButtonPressed();
        eng.frames(11);  // 12 steps of 1/60 s: 0.1 of the object, leaving 0.003 hidden
        a.OnRevealButtonReleased();
        eng.frames(1);
        EXPECT_FALSE(a.IsRevealInProgress());
        EXPECT_EQ(a.objectUnlockedStatus[0], c.completes);
        EXPECT_NEAR(a.RevealPercentage(0), c.completes ? 0.0f : 0.003f, 1e-4);
        EXPECT_EQ(onDisk()[std::string(c.id) + "Object0Unlocked"], c.completes ? 1 : 0);
    }
}

TEST_F(WorldFixture, TheOlderManagerKeepsItsOwnRulesAtStart) {
    eng->store().setInt("Old0Object0Unlocked", 1);
    open("WOld", 100);
    AreaManagerBase& a = shownArea(carousel());
    EXPECT_TRUE(triggered(a, 0, "Active"));
    EXPECT_FALSE(triggered(a, 0, "Moving")) << "unlocked objects get Active only";
    EXPECT_TRUE(labelShown(a, 1));
    EXPECT_EQ(engine::findObject("Canvas/NameOfArea")->getComponent<engine::Text>()->getText(), "")
        << "it writes no area name";
    EXPECT_FALSE(a.isActive) << "the carousel makes only the live manager playable";
    a.Activate();
    // No entries on the reveal button: a pointer press does nothing; a direct call reveals.
    pointerDownOnReveal();
    eng.frames(2);
    EXPECT_FALSE(a.IsRevealInProgress());
    pointerUpOnReveal();
    eng.frames(2);
    a.OnRevealButtonPressed();
    EXPECT_TRUE(a.IsRevealInProgress());
    a.OnRevealButtonReleased();
    eng.frames(1);
    // Entered from an incomplete area of its own class: the locked look, without the scenery change.
    carousel().SpawnNextPrefab();
    eng.seconds(1.1);
    AreaManagerBase& next = shownArea(carousel());
    EXPECT_FALSE(next.isActive);
    EXPECT_FALSE(objectOf(next, 0)->activeSelf());
    EXPECT_EQ(onDisk()["Old1ObjectActive"], 0);
}

TEST_F(WorldFixture, TheForwarderStartsOneRevealBesideTheEntriesAndStopsItWhereverTheFingerIs) {
    open("W", 1000);
    auto* forwarder = eng.build(R"({"name": "Legacy", "components": [{"type": "RevelaButton"}]})")[0]
                          ->getComponent<RevelaButton>();
    auto& a = area();
    pointerDownOnReveal();
    eng.frames(1);
    forwarder->OnRevealButtonPressed();  // the same press, forwarded too
    eng.frames(29);
    pointerUpAway();
    forwarder->OnRevealButtonReleased();
    eng.frames(1);
    EXPECT_FALSE(a.IsRevealInProgress());
    EXPECT_EQ(wallet().currentPoints, 975) << "one reveal of 30 steps was charged";

    // After a slide the area it took at start is gone: it forwards to the area shown now.
    carousel().SpawnNextPrefab();
    eng.seconds(1.1);
    engine::Log::clear();
    forwarder->OnRevealButtonPressed();
    EXPECT_FALSE(engine::Log::contains("no live area manager", engine::LogLevel::Warning));
    engine::destroy(carousel().CurrentPrefabInstance());
    eng.frames(1);
    forwarder->OnRevealButtonPressed();
    EXPECT_TRUE(engine::Log::contains("no live area manager", engine::LogLevel::Warning));
}

TEST_F(WorldFixture, TheOlderOrangeButtonAddsTenAndStoresNothing) {
    open("W", 5);
    auto* buttons = eng.build(R"({"name": "Old", "components": [{"type": "Buttons"}]})")[0]->getComponent<Buttons>();
    buttons->AddPoints();
    buttons->OnRevealButtonClicked();
    EXPECT_EQ(wallet().currentPoints, 15);
    EXPECT_EQ(engine::findObject("Canvas/Points")->getComponent<engine::Text>()->getText(), "15");
    EXPECT_EQ(eng->store().getInt("orangesKey"), 5);
}
