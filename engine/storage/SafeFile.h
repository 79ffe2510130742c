#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// What the disk was asked to do (for benchmarks and tests).
struct WriteStats {
    uint64_t writes = 0;  // files replaced
    uint64_t fsyncs = 0;  // file and folder syncs
};

// Replaces `file` with `data` so that a crash leaves the old file or the new one, never a torn one: a temporary
// file created exclusively beside it (so never through a planted link, and never shared with another process),
// synced, renamed over `file`, then the folder synced. The folder must exist, and whatever stands at `file` must be
// a regular file. False with `error` (naming the file and the reason) when anything fails; `file` is then unchanged.
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error,
                           WriteStats* stats = nullptr);

// Writes all of `data` to `fd`, going on after short writes, so a failure leaves errno set to its cause (a full
// disk reports ENOSPC, not a short count). False on failure.
bool writeAll(int fd, std::string_view data);

// The text of errno, for messages.
std::string errnoText(int err);

}  // namespace engine
