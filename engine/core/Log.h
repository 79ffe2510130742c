#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's log: three levels, to stderr, with every line kept so tests and the runner can read what was said.
// An error is never fatal.
class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Logs a warning once per key for the whole process run (for absent optional services).
    static void warningOnce(std::string_view key, std::string_view text);

    static const std::vector<LogLine>& lines();
    static void clear();
    // Lines since the last call (the runner's `dump log`).
    static std::vector<LogLine> takeSinceMark();
    static bool contains(std::string_view fragment, LogLevel level);
    static bool contains(std::string_view fragment);
    static int count(std::string_view fragment);

    static void setEcho(bool toStderr);
    static const char* levelName(LogLevel level);
};

}  // namespace engine
