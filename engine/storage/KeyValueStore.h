#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/SafeFile.h"

namespace engine {

// Ints and floats under string keys. Reads see unflushed writes. flush() asks for a write; the engine performs it
// at the end of the frame (writeRequested), so every flush of a frame reaches the disk in one atomic write, and
// none happens when nothing changed since the last one. writeNow() writes at once (application pause, quit).
//
// The store holds a lock on its data folder: a second store on the same folder (another instance of the game)
// reads the file but never writes it. A file it cannot read, or one written by a newer version, is left untouched
// and the store runs on defaults without saving. A damaged file is set aside under a unique name; a file with a
// few bad values keeps the rest, and a copy of the original is set aside.
class KeyValueStore {
public:
    // A file larger than this is no save of this game: it is set aside like a damaged one.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kVersion = 1;

    KeyValueStore() = default;  // in memory only
    // Opens the store in `folder` (created if missing).
    explicit KeyValueStore(std::filesystem::path folder);
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&& other) noexcept;
    KeyValueStore& operator=(KeyValueStore&& other) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    void setInt(std::string_view key, int value);
    // A value that is not finite is refused (with a warning): it could not be saved.
    void setFloat(std::string_view key, float value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Asks for every value to be written at the end of the frame.
    void flush();
    // The end-of-frame write: performs a requested write if anything changed since the last one. False (with
    // one logged error per distinct failure) when the file could not be written; the values stay in memory.
    bool writeRequested();
    // Writes every change at once, flushed or not.
    bool writeNow();

    // Changes not flushed yet.
    bool dirty() const { return dirty_; }
    // False when this store will not write its file (see the class comment); it says why once, in the log.
    bool saving() const { return saving_; }
    const WriteStats& writeStats() const { return stats_; }
    const std::filesystem::path& file() const { return file_; }
    using Value = std::variant<int, float>;
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    static std::filesystem::path defaultFolder();

private:
    void lockFolder(const std::filesystem::path& folder);
    void load();
    void setAside(const std::string& why);
    void keepCopy(const std::string& text, const std::string& why);
    void stopSaving(const std::string& message);
    bool write();
    void changed() { dirty_ = unwritten_ = true; }
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;      // changed since the last flush
    bool unwritten_ = false;  // changed since the last write
    bool requested_ = false;  // a flush asked for a write
    bool saving_ = true;
    int lockFd_ = -1;
    std::string lastError_;  // the last write failure, said once
    WriteStats stats_;
};

}  // namespace engine
