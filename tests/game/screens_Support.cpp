/*
 * Writes a throwaway assets folder in which every scene file holds just a marker and the caller's
 * objects, so navigation tests can load scenes quickly and tell them apart.
 */
#include "tests/game/screens_Support.h"

#include "tests/engine/TestEngine.h"

namespace screens_test {

std::filesystem::path navAssets(const std::string& sceneObjects) {
    auto dir = testing_support::makeTempDir("nav-assets");
    const char* scenes[] = {"TitleScene", "ZandelScene", "MuscleScene", "DinoScene", "DogsScene", "GigaScene",
                            "TobboScene"};
    testing_support::writeFile(dir / "scenes" / "build.json",
                               R"({"scenes": ["TitleScene", "ZandelScene", "MuscleScene", "DinoScene", "DogsScene",
                                   "GigaScene", "TobboScene", "BuildScene"]})");
    for (const char* s : scenes) {
        std::string objects = std::string(R"({"name": "Marker )") + s + R"("})";
        // Joined with a comma inside the array, so the text must be bare objects without outer
        // brackets. Empty text leaves the marker alone, with no stray comma.
        if (!sceneObjects.empty()) objects += ", " + sceneObjects;
        testing_support::writeFile(dir / "scenes" / (std::string(s) + ".json"),
                                   R"({"settings": {}, "objects": [)" + objects + "]}");
    }
    // With an error_code, a folder that cannot be copied is passed over without an exception.
    std::error_code ec;
    for (const char* folder : {"sprites", "sounds", "animations"})
        std::filesystem::copy(testing_support::repoAssets() / folder, dir / folder,
                              std::filesystem::copy_options::recursive, ec);
    return dir;
}

}  // namespace screens_test
