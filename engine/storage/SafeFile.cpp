/*
 * Swaps in a file's new contents through a temporary one: the folder and target are checked, the
 * temporary is written and synced, and a rename puts it in place. A failure up to and including
 * the rename leaves the target as it was and puts the cause in the caller's error string. That
 * cause travels in errno, so it has to be read before another system call can overwrite it.
 */
#include "engine/storage/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::string errnoText(int err) { return std::strerror(err); }

bool writeAll(int fd, std::string_view data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        // A signal that arrives before any byte is written ends the call with EINTR; nothing was
        // consumed, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return does not set errno, so EIO gives the caller a cause to report.
            if (n == 0) errno = EIO;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

bool replaceFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error,
                           WriteStats* stats) {
    std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = "cannot write " + file.string() + ": the folder " + folder.string() + " " +
                (errno == ENOENT ? std::string("does not exist") : "cannot be reached: " + errnoText(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "cannot write " + file.string() + ": " + folder.string() + " is not a folder";
        return false;
    }
    // lstat does not follow links, so a symbolic link here is refused instead of being replaced by
    // the rename. When nothing exists yet, lstat fails and the first write goes ahead.
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "cannot write " + file.string() + ": something other than a regular file stands there";
        return false;
    }
    std::string tmp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // O_CREAT | O_EXCL: never opens an existing name or a link
    if (fd < 0) {
        error = "cannot write " + file.string() + ": cannot create a temporary file beside it: " + errnoText(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data);
    if (ok) {
        ok = ::fsync(fd) == 0;
        if (stats) ++stats->fsyncs;
    }
    // Kept now because close and unlink may change errno; the value matters only when ok is false.
    int err = errno;
    // A close error counts only if nothing failed before it, so the earliest cause is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = "cannot write " + file.string() + ": " + errnoText(err);
        return false;
    }
    if (stats) ++stats->writes;
    // The rename is durable only once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        if (stats) ++stats->fsyncs;
        ::close(dir);
    }
    return true;
}

}  // namespace engine
