/*
 * Keeps the game's int and float values in memory and saves them as one JSON file in a locked data
 * folder. The constructor locks the folder and then loads, since the lock decides whether a
 * damaged file may be moved or copied. Changes stay in memory until flush() requests a write and
 * writeRequested() performs it, or writeNow() does so directly. When a file cannot be read or
 * preserved, or another instance holds the lock, saving stops while the values go on working in
 * memory.
 */
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
constexpr const char* kFileName = "store.json";
constexpr const char* kLockName = "store.lock";
constexpr int kMaxNesting = 16;  // a save is three levels deep

// A value from the file, or why it cannot be one.
bool readValue(const nlohmann::json& v, KeyValueStore::Value& out, std::string& why) {
    // The parser marks non-negative whole numbers as unsigned, and is_number_integer() is true for
    // those too, so this test comes first. 2147483647 is accepted and 2147483648 refused.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            why = "is out of range for an int";
            return false;
        }
        out = static_cast<int>(v.get<uint64_t>());
        return true;
    }
    if (v.is_number_integer()) {
        auto x = v.get<int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) {
            why = "is out of range for an int";
            return false;
        }
        out = static_cast<int>(x);
        return true;
    }
    // A float is wrapped as {"f": 1.5} so its type survives the file; a bare 1.5 is refused below.
    // The wrapped number may be whole, so {"f": 2} loads as 2.0.
    if (v.is_object() && v.size() == 1 && v.contains("f") && v["f"].is_number()) {
        double d = v["f"].get<double>();
        // Checked as a double, because converting a value beyond a float's range is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            why = "is out of range for a float";
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    why = "is not an int or a float";
    return false;
}

// `base` + "-STAMP", made unique with "-2", "-3"... so an earlier copy is never replaced.
std::filesystem::path freeName(const std::filesystem::path& base) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string stem = base.string() + "-" + std::to_string(stamp);
    std::string name = stem;
    struct stat st {};
    // lstat does not follow links, so a link to nowhere also counts as a taken name.
    for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 1000; ++n) name = stem + "-" + std::to_string(n);
    return name;
}

}  // namespace

std::filesystem::path KeyValueStore::defaultFolder() {
    // A variable that is set but empty counts as unset, otherwise the folder would become relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mergedrop";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mergedrop";
    return std::filesystem::path(".") / "mergedrop-data";
}

KeyValueStore::KeyValueStore(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Not fatal: the lock and the load below meet the same folder and deal with it themselves.
    if (ec) Log::error("Cannot create the data folder " + folder.string() + ": " + ec.message());
    file_ = folder / kFileName;
    lockFolder(folder);
    load();
}

KeyValueStore::~KeyValueStore() {
    // Writes only if a write was requested, and does so before the lock is given up, while no
    // other instance can hold the folder.
    writeRequested();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

KeyValueStore::KeyValueStore(KeyValueStore&& o) noexcept { *this = std::move(o); }

// The lock moves with the data. The source is left with no descriptor to close, no file and no
// pending request, so its destructor neither releases the lock nor writes.
KeyValueStore& KeyValueStore::operator=(KeyValueStore&& o) noexcept {
    if (this == &o) return *this;
    if (lockFd_ >= 0) ::close(lockFd_);
    file_ = std::move(o.file_);
    values_ = std::move(o.values_);
    dirty_ = o.dirty_;
    unwritten_ = o.unwritten_;
    requested_ = o.requested_;
    saving_ = o.saving_;
    lockFd_ = o.lockFd_;
    lastError_ = std::move(o.lastError_);
    stats_ = o.stats_;
    o.file_.clear();
    o.lockFd_ = -1;
    o.requested_ = o.unwritten_ = false;
    return *this;
}

// Nothing here turns saving back on. From now on write() returns false for changed data, and the
// file on disk stays as it is.
void KeyValueStore::stopSaving(const std::string& message) {
    saving_ = false;
    Log::warning(message);
}

// Two failures are treated differently: if the lock file cannot be opened, saving stays on and the
// first write decides; if the lock is not granted, saving stops, because two instances would
// overwrite each other's file.
void KeyValueStore::lockFolder(const std::filesystem::path& folder) {
    auto lock = folder / kLockName;
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        // A folder we cannot create files in cannot take saves either; the first write says why.
        Log::warning("Cannot lock the data folder " + folder.string() + " (" + lock.string() + ": " +
                     errnoText(errno) + ")");
        return;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may change errno.
        int err = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (err == EWOULDBLOCK)
            stopSaving("Another instance of the game is using the data folder " + folder.string() +
                       "; this one runs without saving");
        else
            stopSaving("Cannot lock the data folder " + folder.string() + " (" + errnoText(err) +
                       "); the game runs without saving");
    }
}

// A missing file is a normal start. One that cannot be read, or comes from a newer version, is
// left in place and saving stops; a damaged one goes to setAside(); one with a few bad values is
// loaded without them after keepCopy().
void KeyValueStore::load() {
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;  // first run
        stopSaving("The saved data in " + file_.string() + " cannot be read (" + errnoText(errno) +
                   "); it is left untouched, and the game runs on defaults without saving");
        return;
    }
    struct stat st {};
    std::string text;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // An oversized file counts as read without being read, so it reaches the size check below and
    // is set aside rather than reported as unreadable.
    bool read = regular && (static_cast<size_t>(st.st_size) > kMaxFileBytes || readAll(fd, text, kMaxFileBytes));
    int err = errno;
    ::close(fd);
    if (!read) {
        stopSaving("The saved data in " + file_.string() + " cannot be read (" +
                   (regular ? errnoText(err) : std::string("it is not a regular file")) +
                   "); it is left untouched, and the game runs on defaults without saving");
        return;
    }
    // The text is measured as well, since the file may have grown after fstat().
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes || text.size() > kMaxFileBytes) {
        setAside("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
        return;
    }
    nlohmann::json data;
    // Nesting is checked before parsing, so a deeply nested text never reaches the parser. Both
    // failures end as a discarded value and share one message.
    if (jsonNestingWithin(text, kMaxNesting)) data = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    else data = nlohmann::json::value_t::discarded;
    if (data.is_discarded()) return setAside("it is not valid JSON");
    if (!data.is_object() || !data.contains("values") || !data["values"].is_object())
        return setAside("it has no values");
    // A file without a version is accepted. With one, 0, -1, 1.5 and "1" are all refused as
    // damage, before the comparison with kVersion.
    if (auto v = data.find("version"); v != data.end()) {
        if (!v->is_number_unsigned() || v->get<uint64_t>() < 1)
            return setAside("its version is not a positive whole number");
        if (v->get<uint64_t>() > static_cast<uint64_t>(kVersion)) {
            stopSaving("The saved data in " + file_.string() + " was written by a newer version of the game (" +
                       v->dump() + "); it is left untouched, and this one runs on defaults without saving");
            return;
        }
    }
    std::string bad;
    int badCount = 0;
    for (auto it = data["values"].begin(); it != data["values"].end(); ++it) {
        Value value;
        std::string why;
        if (readValue(*it, value, why)) {
            values_[it.key()] = value;
        } else if (badCount++ == 0) {
            bad = "the value of '" + it.key() + "' " + why;
        }
    }
    if (badCount > 1) bad += ", and " + std::to_string(badCount - 1) + " more";
    // The original text is copied because the next write replaces the file with the good values
    // only.
    if (badCount) keepCopy(text, bad);
}

void KeyValueStore::setAside(const std::string& why) {
    std::string what = "The saved data in " + file_.string() + " is damaged (" + why + ")";
    // Saving is already off, for instance because another instance holds the lock, so the file is
    // not this one's to move.
    if (!saving_) {
        Log::warning(what + "; it is left as it is, and the game starts from defaults");
        return;
    }
    auto aside = freeName(file_.string() + ".damaged");
    // If the move fails, saving must stop, or the next write would replace the damaged file that
    // was to be kept.
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        stopSaving(what + " and could not be moved aside (" + errnoText(errno) +
                   "); it is left as it is, and the game runs on defaults without saving");
        return;
    }
    Log::warning(what + "; it was moved to " + aside.string() + " and the game starts from defaults");
}

void KeyValueStore::keepCopy(const std::string& text, const std::string& why) {
    std::string what = "The saved data in " + file_.string() + " is damaged (" + why + ")";
    if (!saving_) {
        Log::warning(what + "; those values are left out");
        return;
    }
    auto copy = freeName(file_.string() + ".damaged");
    std::string error;
    // O_EXCL makes the open fail if the name has been taken since freeName() looked.
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        ok = writeAll(fd, text);
        err = errno;
        // close() stands first so that it runs even after a failed write; its own failure counts
        // too, as a late write error can surface there.
        ok = ::close(fd) == 0 && ok;
        // A partial copy is removed so that it is not mistaken for a full one.
        if (!ok) ::unlink(copy.c_str());
    }
    if (!ok) {
        stopSaving(what + " and no copy could be kept (" + errnoText(err) +
                   "); the other values are loaded, the file is left as it is, and the game runs without saving");
        return;
    }
    Log::warning(what + "; those values are left out, the others are loaded, and a copy of the file was kept at " +
                 copy.string());
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The stored type must match and nothing is converted: a key set to 2.0 as a float gives the
    // fallback here.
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
    auto it = values_.find(key);
    // Setting the same value again causes no write. The comparison includes the type, so an int 2
    // replaces a float 2.0 and counts as a change.
    if (it != values_.end() && it->second == Value(value)) return;
    values_[std::string(key)] = value;
    changed();
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN; such a value would be written as null and refused as
    // damaged at the next load.
    if (!std::isfinite(value)) {
        Log::warning("The store refused a value for '" + std::string(key) + "' that is not a finite number");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(value)) return;
    values_[std::string(key)] = value;
    changed();
}

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed();
    }
}

void KeyValueStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed();
}

// Writes nothing itself, so several flushes before the next writeRequested() cost one write.
void KeyValueStore::flush() {
    dirty_ = false;
    if (unwritten_) requested_ = true;
}

// True also when nothing was requested. The request is cleared before the attempt, so a failed
// write is not retried on each call; the data stays marked unwritten, and the next flush() asks
// again.
bool KeyValueStore::writeRequested() {
    if (!requested_) return true;
    requested_ = false;
    return write();
}

bool KeyValueStore::writeNow() {
    dirty_ = false;
    requested_ = false;
    return write();
}

bool KeyValueStore::write() {
    if (!unwritten_) return true;
    if (file_.empty()) {  // an in-memory store (no folder)
        unwritten_ = false;
        return true;
    }
    if (!saving_) return false;  // said why when it stopped
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) values[k] = *i;
        else values[k] = {{"f", std::get<float>(v)}};
    }
    // Bytes in a key that are not valid UTF-8 are replaced; the default handler would throw here.
    std::string text = nlohmann::json{{"version", kVersion}, {"values", values}}.dump(
        1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (!replaceFileAtomically(file_, text, error, &stats_)) {
        // Once per distinct failure: a full disk is not news on every flush.
        if (error != lastError_) Log::error("The saved data was not written: " + error);
        lastError_ = error;
        return false;
    }
    // Only after an earlier failure, so the log shows when saving recovered.
    if (!lastError_.empty()) Log::info("The saved data is written again to " + file_.string());
    lastError_.clear();
    unwritten_ = false;
    return true;
}

}  // namespace engine
