/*
 * Forwards a component's enable switch, delayed calls and timed sequences to the services that run
 * them. Timers and sequences belong to the current engine and are filed under the component's own
 * pointer, which is how the cancel-all and stop-all calls find them; enabling goes through the
 * object's own world.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation, after removal or under an inactive object, only the flag is stored and the
    // world is not told.
    if (!created_ || removed_ || !object_->activeInHierarchy()) return;
    if (enabled) object_->world().enableComponent(this);
    else object_->world().disableComponent(this);
}

void Component::callLater(std::string_view method, float seconds) {
    if (!classInfo().method(method, 0)) {
        Log::error("callLater: " + classInfo().name + " has no method '" + std::string(method) + "' taking no arguments");
        return;
    }
    Engine& e = Engine::current();
    // The due time is absolute: at time 10, a delay of 2.5 is filed as 12.5.
    e.timers().add(this, std::string(method), e.clock().now() + static_cast<double>(seconds));
}

void Component::cancelCall(std::string_view method) { Engine::current().timers().cancel(this, method); }
void Component::cancelAllCalls() { Engine::current().timers().cancelAll(this); }
bool Component::isCallPending(std::string_view method) const { return Engine::current().timers().pending(this, method); }

SequenceHandle Component::startSequence(Sequence&& seq) {
    if (!object_->activeInHierarchy()) {
        Log::error("cannot start a sequence on '" + object_->path() + "': the object is inactive");
        return {};
    }
    return Engine::current().sequences().start(this, std::move(seq));
}

void Component::stopSequence(SequenceHandle& handle) {
    // A handle without state has nothing to stop; it is reset all the same.
    if (handle.state()) Engine::current().sequences().stop(handle.state());
    handle.reset();
}

void Component::stopAllSequences() { Engine::current().sequences().stopOwnedBy(this); }

void startSequenceFromReflection(Component* owner, Sequence&& seq) { owner->startSequence(std::move(seq)); }

}  // namespace engine
