#include "engine/services/Analytics.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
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

void Analytics::start() { append({{"event", "start"}, {"time", Time::unscaledTime()}}); }

void Analytics::progressionStart(std::string_view name) {
    append({{"event", "progressionStart"}, {"name", std::string(name)}, {"time", Time::unscaledTime()}});
}

}  // namespace engine
