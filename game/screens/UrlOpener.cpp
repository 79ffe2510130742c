/*
 * Hands a web page or a local file to an external program. openUrl and openLocalFile each check
 * their own kind of target, then share launch, which runs the opener in a separate process.
 */
#include "game/screens/UrlOpener.h"

#include <cctype>
#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace game {

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://"))) return false;
    // Unsigned, because iscntrl is undefined for negative values.
    for (unsigned char ch : url)
        if (std::iscntrl(ch) || ch == ' ') return false;
    return url.size() > 8;
}

std::vector<std::string> openUrlCommand(const std::string& url, const std::string& opener) { return {opener, url}; }

std::string fileUrl(const std::filesystem::path& absolute) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char ch : absolute.string()) {
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (plain || ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/') out += static_cast<char>(ch);
        else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

namespace {

// Starts the opener with the address as its one argument.
bool launch(const std::string& url, const std::string& opener) {
    if (opener.empty()) {
        engine::Log::error("No page opener is set; '" + url + "' is not opened.");
        return false;
    }
    std::vector<std::string> args = openUrlCommand(url, opener);
    std::vector<char*> argv;
    // These pointers lead into args, which must stay alive and unchanged until execvp. The null
    // entry after them marks the end of the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Double fork: the opener is re-parented at once, so no zombie is left behind and the game never waits on it.
    pid_t child = fork();
    if (child < 0) {
        engine::Log::error("Could not start the page opener for '" + url + "'.");
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                // Standard error is left alone, so the opener's own complaints remain visible.
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                close(devnull);
            }
            execvp(argv[0], argv.data());
            // Reached only when execvp fails. _exit skips the exit handlers and stream buffers
            // copied from the game, which must not run twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Waits for the first child alone, which exits right after its own fork; a wait interrupted by
    // a signal is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 1 means that the second fork failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::error("Could not start the page opener for '" + url + "'.");
        return false;
    }
    engine::Log::info("Opening " + url);
    return true;
}

}  // namespace

bool openUrl(const std::string& url, const std::string& opener) {
    if (!isWebAddress(url)) {
        engine::Log::error("Not opening '" + url + "': only http and https addresses are opened.");
        return false;
    }
    return launch(url, opener);
}

bool openLocalFile(const std::filesystem::path& file, const std::string& opener) {
    std::error_code ec;
    if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) {
        engine::Log::error("Not opening '" + file.string() + "': no such file.");
        return false;
    }
    return launch(fileUrl(file), opener);
}

}  // namespace game
