#pragma once
#include <string>
#include <vector>

namespace game {

// Opens a web page with the desktop's opener, started directly (no shell) with the address as its one argument.
// Only http and https addresses are opened. False (with a logged error) when nothing was started.
bool openUrl(const std::string& url, const std::string& opener = "xdg-open");

// The argument list that openUrl runs, for checks: {opener, url}.
std::vector<std::string> openUrlCommand(const std::string& url, const std::string& opener);
bool isWebAddress(const std::string& url);

}  // namespace game
