#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Ints and floats under string keys. Reads see unflushed writes; only flush() writes the file, atomically
// (temporary file, sync, rename), so a crash leaves the old file or the new one, never a torn one.
class KeyValueStore {
public:
    KeyValueStore() = default;
    // Opens the store in `folder` (created if missing). A damaged file is set aside with a warning.
    explicit KeyValueStore(std::filesystem::path folder);

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // False (with a logged error) when the file could not be written; the values stay in memory.
    bool flush();

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    using Value = std::variant<int, float>;
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    static std::filesystem::path defaultFolder();

private:
    void load();
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
