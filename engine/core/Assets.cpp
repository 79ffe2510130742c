/*
 * Resolves asset paths to JSON files, reads and parses them, and holds the cache behind the load
 * template. On a cache miss, load calls validPath, fileFor and readJson in turn. Root, cache and
 * read log are function-local statics, created on first use and shared across the process.
 */
#include "engine/core/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path p = MERGEDROP_ASSETS_DIR;
    return p;
}
}  // namespace

void Assets::setRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
    // Cache keys hold type and path but not the root, so entries from the old folder would
    // otherwise still be found.
    clear();
}

const std::filesystem::path& Assets::root() { return rootPath(); }

bool Assets::validPath(std::string_view path, std::string& error) {
    // Relative, inside the folder: no empty, "." or ".." segment, no backslash or NUL.
    bool ok = !path.empty() && path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
    // The <= lets a trailing slash count: "a/" has size 2, start becomes 2, and the empty last
    // segment is refused.
    for (size_t start = 0; ok && start <= path.size();) {
        size_t slash = std::min(path.find('/', start), path.size());
        std::string_view seg = path.substr(start, slash - start);
        ok = !seg.empty() && seg != "." && seg != "..";
        start = slash + 1;
    }
    if (!ok) error = "'" + std::string(path.substr(0, 200)) + "' is not a path inside the assets folder";
    return ok;
}

std::filesystem::path Assets::fileFor(const char* folder, const std::string& path) {
    return rootPath() / folder / (path + ".json");
}

namespace {
bool& recording() {
    static bool on = false;
    return on;
}
std::vector<std::filesystem::path>& reads() {
    static std::vector<std::filesystem::path> files;
    return files;
}
}  // namespace

void Assets::recordReads(bool on) {
    recording() = on;
    // Switching off empties the list too, so take filesRead() first.
    reads().clear();
}

const std::vector<std::filesystem::path>& Assets::filesRead() { return reads(); }

bool Assets::readJson(const std::filesystem::path& file, Json& out, std::string& error) {
    // Logged before opening, so a missing or malformed file is listed too; a cache hit in load
    // never gets here.
    if (recording()) reads().push_back(file);
    // Straight into one string sized from the file: a stream would add a buffer, a copy and a locale per file.
    std::string text;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bool read = fd >= 0;
    if (read) {
        struct stat st {};
        // The extra byte leaves room for the final read that returns 0: a 100-byte file fits in
        // 101 without growing the string.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size) + 1);
        read = readAll(fd, text);
        ::close(fd);
    }
    if (!read) {
        error = file.string() + ": cannot be read (missing?)";
        return false;
    }
    if (!jsonNestingWithin(text)) {
        error = file.string() + ": values nest deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return false;
    }
    try {
        out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        error = file.string() + ": malformed JSON: " + e.what();
        return false;
    }
    return true;
}

bool readAll(int fd, std::string& out, size_t limit) {
    for (;;) {
        // Reads into the string's own spare room, growing it only when the file outgrows what was reserved.
        if (out.size() == out.capacity()) out.reserve(std::max<size_t>(out.capacity() * 2, 4096));
        size_t len = out.size();
        size_t room = out.capacity() - len;
        // read() may only write within the string's size, so it is stretched to capacity, then cut
        // back to the bytes received.
        out.resize(out.capacity());
        ssize_t n = ::read(fd, out.data() + len, room);
        out.resize(len + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // True covers both the end and passing the limit, which is checked after the read, so
        // `out` can overshoot; compare its size to tell them apart.
        if (n == 0 || out.size() > limit) return true;
    }
}

std::map<Assets::Key, std::shared_ptr<const void>>& Assets::cache() {
    // The type in the key is what makes load's cast back from void valid.
    static std::map<Key, std::shared_ptr<const void>> c;
    return c;
}

}  // namespace engine
