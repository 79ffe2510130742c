/*
 * Writes the small data files that play tests load as their assets: one piece template per tier,
 * an animation controller and two claw skins. barePieceAssets makes a temporary folder, has
 * writeBarePieces fill it, and returns the path for the test engine's options. The files refer to
 * one another by name, so the pieces with bodies and the animated claw depend on the controller
 * written in the same call.
 */
#include "tests/game/play_Pieces.h"

namespace play_test {

void writeBarePieces(const std::filesystem::path& assets, bool bodies) {
    for (int t = 0; t <= 10; ++t) {
        // The diameter grows by 0.3 per tier, from 0.5 at tier 0 to 3.5 at tier 10. The box and
        // "bounds" use it whole, the sensor circle half of it as radius: 0.25 up to 1.75.
        float d = 0.5f + 0.3f * static_cast<float>(t);
        std::string ds = std::to_string(d);
        // Both optional fragments end in a comma because another component follows them; left
        // empty, the component list is still valid JSON.
        std::string rootBody = bodies ? R"({"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 2},
            {"type": "BoxCollider", "enabled": false, "size": [)" + ds + ", " + ds + R"(]},
            {"type": "AnimationController", "controller": "test/triggers"},)"
                                      : std::string();
        std::string sensorBody = bodies ? R"({"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 3},
            {"type": "Hinge2D", "connectedBody": ""},)"
                                        : std::string();
        std::string json = R"({"name": "Piece)" + std::to_string(t) + R"(", "components": [)" + rootBody +
                           R"({"type": "Fruit", "fruitType": )" + std::to_string(t) +
                           R"(, "colliderShake": "Shake"}],
  "children": [
    {"name": "bounds", "scale": [)" + ds + ", " + ds + R"(, 1]},
    {"name": "Sensor", "components": [)" + sensorBody +
                           R"({"type": "CircleCollider", "enabled": false, "radius": )" + std::to_string(d * 0.5f) +
                           R"(},
       {"type": "Children", "fruitType": )" + std::to_string(t) + R"(, "parent": ""}]},
    {"name": "Shake", "active": false}]})";
        // The path gives the template its name: tier 3 is written to templates/bare/p3.json and
        // used as "bare/p3".
        testing_support::writeFile(assets / "templates" / "bare" / ("p" + std::to_string(t) + ".json"), json);
    }
    // Triggers only, no transitions: a set trigger stays set, so a test can see what was played.
    testing_support::writeFile(assets / "animations" / "test" / "triggers.json", R"({"parameters": [
      {"name": "StartTrigger", "type": "trigger"}, {"name": "MergeTrigger", "type": "trigger"},
      {"name": "DissapearTrigger", "type": "trigger"}, {"name": "GameOverTrigger", "type": "trigger"},
      {"name": "ReleaseTrigger", "type": "trigger"}, {"name": "BackChickenTrigger", "type": "trigger"},
      {"name": "BackAlbinoTrigger", "type": "trigger"}, {"name": "BackDonutTrigger", "type": "trigger"},
      {"name": "BackTrigger", "type": "trigger"}], "states": [{"name": "Idle"}]})");
    // A claw skin placed away from the origin in its own data.
    testing_support::writeFile(assets / "templates" / "bare" / "claw.json", R"({"name": "TestClaw",
      "position": [4, 4, 0], "rotation": 30,
      "components": [{"type": "ClawSpawed"}, {"type": "AnimationController", "controller": "test/triggers"}]})");
    // The same skin component without an animation controller, for tests of a claw that cannot be
    // animated.
    testing_support::writeFile(assets / "templates" / "bare" / "clawNoAnim.json",
                               R"({"name": "MuteClaw", "components": [{"type": "ClawSpawed"}]})");
}

std::filesystem::path barePieceAssets(bool bodies) {
    auto dir = testing_support::makeTempDir(bodies ? "assets-bodies" : "assets");
    writeBarePieces(dir, bodies);
    return dir;
}

}  // namespace play_test
