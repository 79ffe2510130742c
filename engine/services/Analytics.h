#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The analytics service. The local one appends each event as a JSON line to "analytics.log" in the data folder
// (nothing leaves the machine); an engine without a data folder keeps no record.
class Analytics {
public:
    // Safe to call again: later starts in a run are counted and change nothing else.
    static void start();
    static int starts();
    static void progressionStart(std::string_view name);
    static std::filesystem::path file();
};

}  // namespace engine
