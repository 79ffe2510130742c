// The skins panel played through the real program: a locked claw is previewed and unlocked, the process is
// killed right after, and the next run finds the unlock and its payment on disk and drops with the new claw.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/TestEngine.h"

using engine::Json;
using testing_support::LiveRunner;

namespace {

// Returns a pointer into the dump, so the dump must outlive it; nullptr means that no object has
// this path.
const Json* objectAt(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

// An object missing from the dump counts as inactive, so a true result also proves that it exists.
bool activeAt(const Json& dump, const std::string& path) {
    const Json* o = objectAt(dump, path);
    return o && o->value("active", false);
}

}  // namespace

TEST(SkinsScenario, UnlockSurvivesAKillAndTheNewClawDropsTheFirstPiece) {
    auto dir = testing_support::makeTempDir("skins-scenario");
    const std::string data = (dir / "data").string();
    {
        // The inner block closes this store before the program opens the same directory. The 60
        // coins cover the price of 40 and leave 20, the balance looked for after the restart.
        engine::KeyValueStore seed(data);
        seed.setInt("Coins", 60);
        ASSERT_TRUE(seed.writeNow());
    }
    const std::string skins = "Canvas/SkinsPanel/Skins/";
    {
        // The program runs on the seeded data directory, which the second run opens again; its
        // error output goes to a file beside that directory.
        LiveRunner run("--scene ZandelScene --seed 3 --size 540x960", data, (dir / "err1.txt").string());
        ASSERT_TRUE(run.ok());
        // The frames after each click let the program act on it before the next command or dump
        // looks at the result.
        run.send("frames 3\nclick Canvas/MenuPanel/SkinsButton\nframes 2\nclick " + skins + "Grid/Skin3\nframes 2\n");
        Json offer = run.dump("dump objects FruitManager.inSkinsmenu store");
        ASSERT_TRUE(offer.is_object()) << "the runner stopped";
        const Json* spawn = objectAt(offer, "Claw/ClawSpawn");
        ASSERT_NE(spawn, nullptr);
        EXPECT_EQ(spawn->at("components")["SpawnClaws"]["currentSpawnedObject"], "Claw/ClawSpawn/Claw3")
            << "the previewed claw replaces the dropper";
        EXPECT_EQ(offer["FruitManager.inSkinsmenu"], true);
        EXPECT_TRUE(activeAt(offer, skins + "MasterButton"));
        EXPECT_EQ(objectAt(offer, skins + "MasterButton/Caption")->at("components")["Text"]["text"], "Unlock");
        EXPECT_EQ(objectAt(offer, skins + "MasterButton/Price")->at("components")["Text"]["text"], "40");
        EXPECT_FALSE(offer["store"].contains("UnlockedCharacters3")) << "a preview stores nothing";

        run.send("click " + skins + "MasterButton\nframes 3\n");
        // The dump also serves as a meeting point: its answer shows that the click and the three
        // frames were handled before the process is killed.
        Json after = run.dump("dump store");
        ASSERT_TRUE(after.is_object());
        EXPECT_EQ(after["store"]["UnlockedCharacters3"], 1);
        run.kill();  // right after the unlock: no save at exit
    }
    {
        // Reads the files afresh, so these values can come only from what the killed run had
        // already written.
        engine::KeyValueStore disk(data);
        EXPECT_EQ(disk.getInt("UnlockedCharacters3"), 1);
        EXPECT_EQ(disk.getInt("SelectedCharacter"), 3);
        EXPECT_EQ(disk.getInt("Coins"), 20) << "the payment reached the disk with the unlock";
    }
    {
        LiveRunner run("--scene ZandelScene --seed 3 --size 540x960", data, (dir / "err2.txt").string());
        ASSERT_TRUE(run.ok());
        // Leave the skins panel: the scene reloads with the stored claw, which gets the first piece.
        run.send("frames 3\nclick Canvas/MenuPanel/SkinsButton\nframes 2\nclick Canvas/SkinsPanel/BackButton\n"
                 "frames 4\n");
        Json fresh = run.dump("dump Claw/ClawSpawn:SpawnClaws.currentSpawnedObject FruitManager.inSkinsmenu "
                              "FruitManager.currentFruit ScoreManager.coins");
        ASSERT_TRUE(fresh.is_object());
        EXPECT_EQ(fresh["Claw/ClawSpawn:SpawnClaws.currentSpawnedObject"], "Claw/ClawSpawn/Claw3");
        EXPECT_EQ(fresh["FruitManager.inSkinsmenu"], false);
        EXPECT_EQ(fresh["ScoreManager.coins"], 20);
        EXPECT_TRUE(fresh["FruitManager.currentFruit"].is_string()) << "the new claw holds the first piece";

        // The press at x 270 is the middle of the 540 wide window. It is held for ten frames and
        // then let go, and the 1.2 seconds leave time for the next piece to appear in the claw.
        run.send("click Canvas/MenuPanel/PlayButton\nframes 3\npointer down 270 300\nframes 1\n"
                 "pointer move 270 300\nframes 10\npointer up 270 300\nseconds 1.2\n");
        Json dropped = run.dump("dump objects");
        ASSERT_TRUE(dropped.is_object());
        int released = 0, held = 0;
        for (const Json& o : dropped["objects"]) {
            const std::string path = o.value("path", "");
            // rfind with start 0 can match only at the beginning, so this is a prefix test. It
            // keeps the objects below the container and drops those without a Fruit component.
            if (path.rfind("Box/Container/", 0) != 0 || !o["components"].contains("Fruit")) continue;
            (o["components"]["Fruit"]["inthecloud"] == "y" ? held : released) += 1;
        }
        EXPECT_EQ(released, 1) << "the first piece was dropped";
        EXPECT_EQ(held, 1) << "and the next one hangs in the claw";
        EXPECT_EQ(run.finish(), 0);
    }
    std::error_code ec;
    // After a failure the directory stays, with the store and both error logs, for inspection. The
    // error_code form keeps a failed removal from throwing.
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir, ec);
}
