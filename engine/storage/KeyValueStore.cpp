#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kFileName = "store.json";

bool writeAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::filesystem::path KeyValueStore::defaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mergedrop";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mergedrop";
    return std::filesystem::path(".") / "mergedrop-data";
}

KeyValueStore::KeyValueStore(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    file_ = folder / kFileName;
    load();
}

void KeyValueStore::load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // first run
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::string why;
    auto data = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) why = "it is not valid JSON";
    else if (!data.is_object() || !data.contains("values") || !data["values"].is_object()) why = "it has no values";
    std::map<std::string, Value, std::less<>> loaded;
    if (why.empty()) {
        for (auto it = data["values"].begin(); it != data["values"].end(); ++it) {
            const auto& v = *it;
            if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
                loaded[it.key()] = static_cast<int>(v.get<long long>());
            else if (v.is_object() && v.contains("f") && v["f"].is_number())
                loaded[it.key()] = v["f"].get<float>();
            else {
                why = "the value of '" + it.key() + "' is not an int or a float";
                break;
            }
        }
    }
    if (!why.empty()) {
        auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
        auto aside = file_;
        aside += ".damaged-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        Log::warning("The saved data in " + file_.string() + " is damaged (" + why + "); it was moved to " +
                     aside.string() + " and the game starts from defaults");
        return;
    }
    values_ = std::move(loaded);
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void KeyValueStore::deleteAll() {
    values_.clear();
    dirty_ = true;
}

bool KeyValueStore::flush() {
    if (file_.empty()) return true;  // an in-memory store (no folder)
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) values[k] = *i;
        else values[k] = {{"f", std::get<float>(v)}};
    }
    std::string text = nlohmann::json{{"version", 1}, {"values", values}}.dump(1);
    auto tmp = file_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("Cannot write the saved data to " + tmp.string());
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file_.c_str()) != 0) {
        Log::error("Cannot write the saved data to " + file_.string());
        std::remove(tmp.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
