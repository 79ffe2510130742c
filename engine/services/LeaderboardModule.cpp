/*
 * Connects the local leaderboard to the engine, draws its screen and carries out the runner's
 * command for it. Showing or closing the board fires its onShowingChanged, which runs opened() or
 * closed(); these create and destroy the shield object and take and release the pointer. While the
 * screen is open, the capture callback only notes that a close was asked for, and input() acts on
 * it later. leaderboardLayout() serves both the drawing and the hit test, so a part moved there
 * moves its clickable area with it.
 */
#include "engine/services/LeaderboardModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/ServicesModule.h"

namespace engine {

void LeaderboardScreen::describe(ClassBuilder<LeaderboardScreen>& c) {
    c.field("hasScore", &LeaderboardScreen::hasScore).field("bestScore", &LeaderboardScreen::bestScore);
}

// The draw hook and the listener both capture `this`, so shutdown() has to undo both. The hook
// stays registered while the board is hidden; the draw function returns at once then.
LeaderboardModule::LeaderboardModule(Engine& engine) : engine_(engine) {
    if (auto* render = engine.module<RenderModule>())
        drawHook_ = render->addDrawHook(DrawLayer::Overlay, 900,
                                        [this](DrawList& list) { drawLeaderboardOverlay(list, board_); });
    board_.onShowingChanged = [this](bool showing) {
        if (showing) opened();
        else closed();
    };
}

void LeaderboardModule::opened() {
    // A press or close request left from an earlier opening must not close this one.
    pressOnClose_ = closeAsked_ = false;
    // The shield is null when the Canvas or Image class is not registered. There is then no object
    // for dumps to see, but the capture below still works.
    if (SceneObject* o = createInputShield(engine_, "LeaderboardScreen")) {
        auto* s = o->addComponent<LeaderboardScreen>();
        s->hasScore = board_.hasScore();
        s->bestScore = board_.bestScore();
        screen_ = o;
    }
    // The screen takes every press; only its close buttons answer.
    if (auto* input = engine_.module<InputModule>())
        input->setCaptured(true, [this](const InputModule::Event& e) {
            // Other kinds of event, such as moves, are swallowed without effect.
            if (e.kind != InputModule::Event::Kind::Down && e.kind != InputModule::Event::Kind::Up) return;
            LeaderboardLayout l = leaderboardLayout(static_cast<float>(engine_.screenWidth()),
                                                    static_cast<float>(engine_.screenHeight()));
            // A close takes a press and a release that both land on a closing part. A press on the
            // card followed by a release on the cross does nothing; pressing the cross and
            // releasing on the button counts, as closes() accepts either.
            if (e.kind == InputModule::Event::Kind::Down) pressOnClose_ = l.closes(e.position);
            else if (pressOnClose_ && l.closes(e.position)) closeAsked_ = true;
            // Closing releases the capture, which must not happen inside the capture's own call.
        });
}

void LeaderboardModule::closed() {
    // The reference is empty if opened() got no shield, so it is tested before the destroy.
    if (SceneObject* o = screen_.get()) engine_.world().destroy(o);
    screen_.reset();
    if (auto* input = engine_.module<InputModule>()) input->setCaptured(false);
}

// Runs outside the capture callback, so the chain from close() through closed() to
// setCaptured(false) can release the capture here. The flag is cleared first, so one request
// closes the screen once.
void LeaderboardModule::input() {
    if (!closeAsked_) return;
    closeAsked_ = false;
    board_.close();
}

void LeaderboardModule::shutdown() {
    // With the listener gone, a later close of the board no longer reaches closed() and the
    // engine's modules.
    board_.onShowingChanged = nullptr;
    // An id of 0 means no hook was added, as when there was no render module at construction.
    if (drawHook_)
        if (auto* render = engine_.module<RenderModule>()) render->removeDrawHook(drawHook_);
    drawHook_ = 0;
}

// ---- the screen ------------------------------------------------------------------------------------------------

LeaderboardLayout leaderboardLayout(float w, float h) {
    LeaderboardLayout l;
    // The tighter side sets the scale so the card fits both ways: 1080 x 1920 gives min(2, 2) = 2,
    // and 1920 x 1080 gives min(3.56, 1.125) = 1.125. Below 0.25 the scale stops shrinking, so on
    // a tiny screen the card may run past the edges.
    const float u = std::max(0.25f, std::min(w / 540.0f, h / 960.0f));
    l.unit = u;
    // Half of each size is subtracted from the middle, so a change of width or height needs its
    // offset changed too. At 540 x 960 the card is at (35, 250) and its bottom is at 710.
    l.card = {w * 0.5f - 235 * u, h * 0.5f - 230 * u, 470 * u, 460 * u};
    l.ribbon = {w * 0.5f - 185 * u, l.card.y - 34 * u, 370 * u, 74 * u};
    l.entry = {l.card.x + 26 * u, l.card.y + 118 * u, l.card.w - 52 * u, 100 * u};
    // The cross hangs over the card's top right corner: at unit 1 it spans x 461 to 525, while the
    // card ends at 505.
    l.cross = {l.card.right() - 44 * u, l.card.y - 24 * u, 64 * u, 64 * u};
    l.closeButton = {w * 0.5f - 120 * u, l.card.bottom() - 96 * u, 240 * u, 68 * u};
    return l;
}

namespace {
TextItem label(std::string text, Rect box, float size, Color color, bool bold = false,
               TextAlign align = TextAlign::Center) {
    TextItem t;
    t.text = std::move(text);
    t.box = box;
    t.size = size;
    t.color = color;
    t.bold = bold;
    t.align = align;
    t.valign = TextVAlign::Middle;
    return t;
}
const Color kInk{0.357f, 0.227f, 0.161f, 1};    // the panels' dark brown
const Color kSoft{0.541f, 0.416f, 0.333f, 1};   // their lighter brown
const Color kGold{1.0f, 0.725f, 0.180f, 1};     // the Ranks button
const Color kGoldDark{0.788f, 0.518f, 0.102f, 1};
}  // namespace

// Paints from back to front, so the order of the calls decides what covers what. Sizes come from
// the draw list while the hit test uses the engine's screen size; the two must agree for the
// buttons to answer where they are seen.
void drawLeaderboardOverlay(DrawList& list, const LocalLeaderboard& board) {
    if (!board.showing()) return;
    const float w = static_cast<float>(list.width()), h = static_cast<float>(list.height());
    const LeaderboardLayout l = leaderboardLayout(w, h);
    const float u = l.unit;

    list.addRect({0, 0, w, h}, Color{0.11f, 0.07f, 0.2f, 0.72f});
    // The same shape a little lower and darker, drawn first, leaves a rim under the card; the
    // ribbon, cross, badge and button repeat this.
    list.addRoundedRect({l.card.x, l.card.y + 9 * u, l.card.w, l.card.h}, 32 * u, Color{0.91f, 0.83f, 0.68f, 1});
    list.addRoundedRect(l.card, 32 * u, Color{1, 0.969f, 0.902f, 1});
    list.addRoundedRect({l.ribbon.x, l.ribbon.y + 6 * u, l.ribbon.w, l.ribbon.h}, 24 * u, kGoldDark);
    list.addRoundedRect(l.ribbon, 24 * u, kGold);
    list.addText(label("LEADERBOARD", l.ribbon, 34 * u, Color{1, 1, 1, 1}, true));

    // The cross.
    Vec2 c = l.cross.center();
    // The radius of 30 stays inside the 64-unit square that takes the press, so the target reaches
    // slightly past the visible disc.
    list.addCircle({c.x, c.y + 5 * u}, 30 * u, Color{0.7f, 0.23f, 0.21f, 1});
    list.addCircle(c, 30 * u, Color{0.95f, 0.38f, 0.35f, 1});
    const Vec2 a[] = {{c.x - 11 * u, c.y - 11 * u}, {c.x + 11 * u, c.y + 11 * u}};
    const Vec2 b[] = {{c.x - 11 * u, c.y + 11 * u}, {c.x + 11 * u, c.y - 11 * u}};
    list.addPolyline(a, 6 * u, Color{1, 1, 1, 1});
    list.addPolyline(b, 6 * u, Color{1, 1, 1, 1});

    list.addText(label("Best score on this device", {l.card.x, l.card.y + 58 * u, l.card.w, 40 * u}, 24 * u, kSoft));

    // The one entry: this device's best, or an invitation to set one.
    const Rect& e = l.entry;
    list.addRoundedRect(e, 22 * u, Color{1, 1, 1, 1});
    Vec2 badge{e.x + 52 * u, e.y + e.h * 0.5f};
    list.addCircle({badge.x, badge.y + 4 * u}, 32 * u, kGoldDark);
    list.addCircle(badge, 32 * u, kGold);
    list.addText(label(board.hasScore() ? "1" : "-", {badge.x - 32 * u, badge.y - 32 * u, 64 * u, 64 * u}, 32 * u, Color{1, 1, 1, 1}, true));
    if (board.hasScore()) {
        list.addText(label("You", {e.x + 100 * u, e.y, 150 * u, e.h}, 30 * u, kInk, true, TextAlign::Left));
        // The box is the whole entry less a right margin, so a long number grows leftwards from a
        // fixed edge.
        list.addText(label(std::to_string(board.bestScore()), {e.x, e.y, e.w - 26 * u, e.h}, 38 * u, kInk, true,
                           TextAlign::Right));
    } else {
        list.addText(label("No score yet", {e.x + 100 * u, e.y + 14 * u, e.w - 120 * u, 38 * u}, 28 * u, kInk, true,
                           TextAlign::Left));
        list.addText(label("Play a game to set one!", {e.x + 100 * u, e.y + 50 * u, e.w - 120 * u, 34 * u}, 22 * u,
                           kSoft, false, TextAlign::Left));
    }

    // Placed from the entry's bottom: at unit 1 it covers y 498 to 578, clear of the close button,
    // which starts at 614.
    TextItem note = label("Scores stay on this device.\nNothing is sent anywhere.",
                          {l.card.x + 30 * u, e.bottom() + 30 * u, l.card.w - 60 * u, 80 * u}, 21 * u, kSoft);
    note.wrap = true;
    list.addText(note);

    const Rect& bt = l.closeButton;
    list.addRoundedRect({bt.x, bt.y + 6 * u, bt.w, bt.h}, bt.h * 0.5f, Color{0.22f, 0.56f, 0.24f, 1});
    list.addRoundedRect(bt, bt.h * 0.5f, Color{0.36f, 0.74f, 0.3f, 1});
    list.addText(label("CLOSE", bt, 30 * u, Color{1, 1, 1, 1}, true));
}

// ---- the runner's hands ------------------------------------------------------------------------------------------

bool leaderboardCommand(CommandContext& c, std::string& error) {
    auto* m = c.engine.module<LeaderboardModule>();
    if (!m) {
        error = "no leaderboard installed";
        return false;
    }
    // No argument, or more than one, becomes an empty word and ends in the usage error below.
    const std::string what = c.args.size() == 1 ? c.args[0] : std::string();
    if (what == "show") m->local().showLeaderboardUI();
    else if (what == "back") {
        if (!m->back()) {
            error = "leaderboard back: the leaderboard is not showing";
            return false;
        }
    } else {
        error = "usage: leaderboard show|back";
        return false;
    }
    return true;
}

}  // namespace engine
