#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ServicesModule.h"
#include "engine/storage/SafeFile.h"

namespace engine {

namespace {
ServicesModule* services() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<ServicesModule>() : nullptr;
}

void append(const Json& event) {
    auto path = Analytics::file();
    if (path.empty()) return;
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
    // Never through a planted link; one warning per distinct failure (a full disk is said once, not per event).
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat st {};
    bool sized = fd >= 0 && ::fstat(fd, &st) == 0;
    bool ok = fd >= 0 && writeAll(fd, line);
    int err = errno;
    // A line cut short by a full disk would join the next event's line: it goes, and the log stays whole lines.
    if (!ok && sized) (void)!::ftruncate(fd, st.st_size);
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::string why = err == ELOOP ? "it is a link" : errnoText(err);
        Log::warningOnce("analytics.file:" + why, "Analytics: an event was not recorded in " + path.string() + ": " + why);
    }
}
}  // namespace

std::filesystem::path Analytics::file() {
    Engine* e = Engine::currentOrNull();
    if (!e || e->options().data.empty()) return {};
    return e->options().data / "analytics.log";
}

void Analytics::start() {
    // Each scene with a starter starts the service again: counted, but the session opens once per run.
    ServicesModule* m = services();
    if (m && m->analyticsStarts++ > 0) return;
    append({{"event", "start"}, {"time", Time::unscaledTime()}});
}

int Analytics::starts() {
    ServicesModule* m = services();
    return m ? m->analyticsStarts : 0;
}

void Analytics::progressionStart(std::string_view name) {
    append({{"event", "progressionStart"}, {"name", std::string(name)}, {"time", Time::unscaledTime()}});
}

}  // namespace engine
