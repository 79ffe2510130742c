/*
 * Keeps log lines in one process-wide state and, while echo is on, prints them to stderr as they
 * arrive. Searches and counts scan the kept lines, so they no longer see what trimming or clear()
 * dropped. A mark into the same list separates lines already taken from new ones.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <set>

namespace engine {

namespace {
struct LogState {
    std::vector<LogLine> lines;
    size_t mark = 0;
    bool echo = true;
    // The transparent comparator lets find() take a string_view without building a string.
    std::set<std::string, std::less<>> onceKeys;
};
LogState& state() {
    static LogState s;
    return s;
}
// A long run must not grow without bound; the oldest half goes once this many are kept.
constexpr size_t kMaxKept = 20000;
}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    // A string_view need not end in a null, so its length is passed along.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    if (s.lines.size() >= kMaxKept) {
        size_t drop = kMaxKept / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
        // The mark is an index and must move with the erased front: 15000 becomes 5000, while 4000
        // becomes 0 and the untaken lines before the cut are lost.
        s.mark = s.mark > drop ? s.mark - drop : 0;
    }
    s.lines.push_back({level, std::string(text)});
}

void Log::warningOnce(std::string_view key, std::string_view text) {
    auto& s = state();
    if (s.onceKeys.find(key) != s.onceKeys.end()) return;
    s.onceKeys.emplace(key);
    warning(text);
}

const std::vector<LogLine>& Log::lines() { return state().lines; }

void Log::clear() {
    auto& s = state();
    s.lines.clear();
    s.mark = 0;
    // Forgetting the keys lets each once-only warning appear again.
    s.onceKeys.clear();
}

std::vector<LogLine> Log::takeSinceMark() {
    auto& s = state();
    std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.mark), s.lines.end());
    // A second call with no write between returns an empty list.
    s.mark = s.lines.size();
    return out;
}

bool Log::contains(std::string_view fragment, LogLevel level) {
    for (auto& l : state().lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::contains(std::string_view fragment) { return count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int Log::count(std::string_view fragment) {
    int n = 0;
    for (auto& l : state().lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::setEcho(bool toStderr) { state().echo = toStderr; }

}  // namespace engine
