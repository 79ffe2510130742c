#include "engine/services/Analytics.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ServicesModule.h"

namespace engine {

namespace {
ServicesModule* services() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<ServicesModule>() : nullptr;
}

void append(const Json& event) {
    auto path = Analytics::file();
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    if (!out) {
        Log::warningOnce("analytics.file", "Analytics: cannot write " + path.string());
        return;
    }
    out << event.dump() << '\n';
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
