/*
 * Turns queued pointer events and actions into per-frame input state: the down, held and up flags,
 * the positions and a list of touches. The static Pointer feed functions and the "pointer" command
 * queue events, and input() works through them in order, passing each to take() or, while input is
 * captured, to the sink. The static Pointer getters look up the current engine's module on each
 * call and fall back to false, zero or an empty list without one.
 */
#include "engine/input/InputModule.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

InputModule* current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<InputModule>() : nullptr;
}

void feed(InputModule::Event ev) {
    if (auto* m = current()) m->queue(std::move(ev));
    else Log::warningOnce("pointer-no-input", "pointer event with no input module installed; ignored");
}

// Accepts only a whole, finite number: "12" passes, while "12px" stops short of the end and fails.
// The finite test is needed because from_chars also reads "inf" and "nan".
bool parseFloat(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

void InputModule::setCaptured(bool captured, Sink sink) {
    captured_ = captured;
    sink_ = captured ? std::move(sink) : Sink{};
    if (!captured) return;
    // A press under way is let go; a release kept from the last frame goes with it. Queued actions stay.
    std::erase_if(pending_, [](const Event& e) { return e.kind != Event::Kind::Action; });
    touches_.clear();
    // up_ is cleared as well, so a press cut off by the capture does not show up as a release.
    down_ = held_ = up_ = false;
}

void InputModule::input() {
    // Both flags last a single frame; held_ carries over until a release is taken.
    down_ = up_ = false;
    // Fingers that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    // Ended touches have to be removed before this, or they would turn stationary and stay in the
    // list.
    for (Touch& t : touches_) t.phase = Touch::Phase::Stationary;
    // Taken out first: an action may queue more (they wait for the next frame) or capture the input.
    std::vector<Event> now;
    now.swap(pending_);
    // A release that comes in the frame of its own press waits for the next frame, with everything after it, so
    // the game sees the press held for at least one frame (a quick tap is a press, then a release).
    bool pressedNow = false;
    size_t taken = 0;
    for (; taken < now.size(); ++taken) {
        Event& e = now[taken];
        if (e.kind == Event::Kind::Action) {
            if (e.action) e.action();
            continue;
        }
        // Tested per event, since an action earlier in this same loop may have just captured or
        // released the input.
        if (captured_) {
            if (sink_) sink_(e);
            continue;
        }
        // With Down, Up, Down queued at once, the first Down is taken and the loop stops at Up
        // with taken = 1. The next frame starts with pressedNow false, so it takes both Up and
        // Down and reports up and down together.
        if (e.kind == Event::Kind::Up && pressedNow && held_) break;
        if (e.kind == Event::Kind::Down && !held_) pressedNow = true;
        take(e);
    }
    // What was held back goes in front of anything queued by actions meanwhile, which keeps events
    // in the order they arrived.
    pending_.insert(pending_.begin(), std::make_move_iterator(now.begin() + static_cast<long>(taken)),
                    std::make_move_iterator(now.end()));
}

void InputModule::take(const Event& e) {
    auto touch = [&](int id) -> Touch* {
        for (Touch& t : touches_)
            if (t.id == id) return &t;
        return nullptr;
    };
    switch (e.kind) {
        case Event::Kind::Down:
            position_ = pressPosition_ = e.position;
            // A repeated Down while held moves the position and the press position but does not
            // count as a new press.
            if (!held_) down_ = true;
            held_ = true;
            // The primary pointer is touch 0. It is inserted at the front and other fingers are
            // appended, so it comes first whenever it is present.
            if (Touch* t = touch(0)) *t = {0, e.position, Touch::Phase::Began};
            else touches_.insert(touches_.begin(), Touch{0, e.position, Touch::Phase::Began});
            break;
        case Event::Kind::Move:
            position_ = e.position;
            // A move without a press only updates the position, as when a mouse hovers; no touch
            // is made for it.
            if (Touch* t = touch(0); t && held_) {
                t->position = e.position;
                // A touch that began this frame stays Began even if it also moved, so readers do
                // not miss its start.
                if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
            }
            break;
        case Event::Kind::Up:
            position_ = e.position;
            if (held_) up_ = true;
            held_ = false;
            if (Touch* t = touch(0)) {
                t->position = e.position;
                // The ended touch stays listed for the rest of the frame so it can be seen, and
                // the next input() removes it.
                t->phase = Touch::Phase::Ended;
            }
            break;
        case Event::Kind::Touch: {
            if (e.id == 0) break;  // the primary comes through Down/Move/Up
            Touch* t = touch(e.id);
            if (e.phase == Touch::Phase::Began) {
                if (t) *t = {e.id, e.position, Touch::Phase::Began};
                else touches_.push_back({e.id, e.position, Touch::Phase::Began});
            } else if (t) {
                // Moves and ends for an id that never began are ignored.
                t->position = e.position;
                if (e.phase == Touch::Phase::Ended) t->phase = Touch::Phase::Ended;
                else if (t->phase != Touch::Phase::Began) t->phase = Touch::Phase::Moved;
            }
            break;
        }
        case Event::Kind::Action: break;
    }
}

// ---- the static face ------------------------------------------------------------------------------------------

bool Pointer::down() { auto* m = current(); return m && m->down(); }
bool Pointer::held() { auto* m = current(); return m && m->held(); }
bool Pointer::up() { auto* m = current(); return m && m->up(); }
Vec2 Pointer::position() { auto* m = current(); return m ? m->position() : Vec2{}; }
Vec2 Pointer::pressPosition() { auto* m = current(); return m ? m->pressPosition() : Vec2{}; }
const std::vector<Touch>& Pointer::touches() {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<Touch> none;
    auto* m = current();
    return m ? m->touches() : none;
}
void Pointer::feedDown(Vec2 p) { feed({InputModule::Event::Kind::Down, p}); }
void Pointer::feedMove(Vec2 p) { feed({InputModule::Event::Kind::Move, p}); }
void Pointer::feedUp(Vec2 p) { feed({InputModule::Event::Kind::Up, p}); }
void Pointer::feedTouch(int id, Touch::Phase phase, Vec2 p) {
    feed({InputModule::Event::Kind::Touch, p, id, phase});
}

void installInput(Engine& engine) {
    Vec2 centre{engine.screenWidth() * 0.5f, engine.screenHeight() * 0.5f};
    engine.addModule(std::make_unique<InputModule>(centre));
    engine.commands().add(
        "pointer", "pointer down|move|up X Y   the primary pointer, in screen pixels (origin top left)",
        [](CommandContext& c, std::string& error) {
            float x = 0, y = 0;
            // The count is checked first, so the arguments are indexed only when all three are
            // there.
            if (c.args.size() != 3 || !parseFloat(c.args[1], x) || !parseFloat(c.args[2], y)) {
                error = "usage: pointer down|move|up X Y";
                return false;
            }
            auto* m = c.engine.module<InputModule>();
            if (!m) {
                error = "no input module";
                return false;
            }
            const std::string& what = c.args[0];
            InputModule::Event::Kind kind;
            if (what == "down") kind = InputModule::Event::Kind::Down;
            else if (what == "move") kind = InputModule::Event::Kind::Move;
            else if (what == "up") kind = InputModule::Event::Kind::Up;
            else {
                error = "pointer: expected down, move or up, got '" + what + "'";
                return false;
            }
            // Goes through the same queue as fed events, so success means only that the event was
            // queued; the state changes when input() next takes it.
            m->queue({kind, {x, y}});
            return true;
        });
}

}  // namespace engine
