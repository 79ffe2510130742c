#include "engine/core/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path p = MERGEDROP_ASSETS_DIR;
    return p;
}
}  // namespace

void Assets::setRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
    clear();
}

const std::filesystem::path& Assets::root() { return rootPath(); }

std::filesystem::path Assets::fileFor(const char* folder, const std::string& path) {
    return rootPath() / folder / (path + ".json");
}

bool Assets::readJson(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read (missing?)";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = Json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        error = file.string() + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

std::map<Assets::Key, std::shared_ptr<const void>>& Assets::cache() {
    static std::map<Key, std::shared_ptr<const void>> c;
    return c;
}

}  // namespace engine
