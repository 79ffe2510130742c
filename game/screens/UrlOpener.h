#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Opens a web page with the desktop's opener, started directly (no shell) with the address as its one argument.
// Only http and https addresses are opened. False (with a logged error) when nothing was started.
bool openUrl(const std::string& url, const std::string& opener = "xdg-open");

// The argument list that openUrl runs, for checks: {opener, url}.
std::vector<std::string> openUrlCommand(const std::string& url, const std::string& opener);
bool isWebAddress(const std::string& url);

// The file address of an absolute path: "file://" and the path, every byte but letters, digits, "-._~/"
// percent-encoded, so the opener reads it as one local file whatever the path holds.
std::string fileUrl(const std::filesystem::path& absolute);
// Opens an existing local file with the desktop's opener, handed over as its file address. False (with a logged
// error) when the file is not there or nothing was started.
bool openLocalFile(const std::filesystem::path& file, const std::string& opener = "xdg-open");

}  // namespace game
