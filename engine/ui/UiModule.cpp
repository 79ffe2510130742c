/*
 * Turns the scene's canvases into one flat, back-to-front list of drawables and turns pointer
 * input into hovers, presses, clicks, slider drags and scrolls. `collect` builds the list for
 * painting, and `hitTest` rebuilds it and searches it from the end, so what is seen on top is hit
 * first. `input` feeds `pointerDown`, `pointerMove` and `pointerUp`, which share one state per
 * pointer id; id 0 is the primary pointer. Handlers can run code that changes this state, so it is
 * looked up again after they return.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void installUiDrawing(Engine& engine);  // UiDraw.cpp

namespace {

constexpr float kDragThreshold = 10;  // screen pixels a press may wander before it becomes a scroll

// `evenInactive`: an exit still reaches an object hidden under the pointer, so whoever counted the enter can
// count the exit.
std::vector<PointerReceiver*> receiversOf(SceneObject* o, bool evenInactive = false) {
    // Gathered into a separate vector before any handler runs, so a handler that adds components
    // does not disturb the loop over them.
    std::vector<PointerReceiver*> out;
    if (!o) return out;
    for (auto& c : o->components())
        if (evenInactive || c->isActiveAndEnabled())
            if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) out.push_back(r);
    return out;
}

template <class T>
T* firstUp(SceneObject* from) {
    // A disabled component does not end the search; an enabled one further up can still be found.
    // A null start gives null.
    for (SceneObject* o = from; o; o = o->parent())
        if (T* t = o->getComponent<T>())
            if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

// Tells whether a press stops at this object: it has an active receiver, control or scroll list.
// The object must not be null.
bool takesDown(SceneObject* o) {
    if (!receiversOf(o).empty()) return true;
    for (auto& c : o->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<Control*>(c.get()) || dynamic_cast<ScrollList*>(c.get())) return true;
    }
    return false;
}

Canvas* canvasOf(SceneObject* o) { return o ? uiPlacement(*o).canvas : nullptr; }

// A point for an object that is on no canvas comes back unchanged, still in screen pixels.
Vec2 toCanvasUnits(SceneObject* o, Vec2 screen) {
    Canvas* c = canvasOf(o);
    return c ? c->toCanvas(screen) : screen;
}

}  // namespace

UiModule* uiModule() {
    Engine* e = Engine::currentOrNull();
    return e ? e->module<UiModule>() : nullptr;
}

// ---- layout and what is drawn ----------------------------------------------------------------------------------

void UiModule::applyLayouts() {
    // A panel group's switch can change under a control at any time: its look is brought up to date here.
    for (Control* c : engine_.world().findAll<Control>()) c->refreshLook();
    // Columns come before the clamps: a column with `fitHeight` may resize a list's content, and
    // the clamp has to measure the new height.
    for (VerticalLayout* l : engine_.world().findAll<VerticalLayout>())
        if (l->enabled()) l->apply();
    for (ScrollList* s : engine_.world().findAll<ScrollList>())
        if (s->enabled()) s->clampContent();
}

// The result refers to `drawables_`, which the next call clears, and `hitTest` makes such a call.
// Don't hold it across either.
const std::vector<UiModule::Drawable>& UiModule::collect() {
    drawables_.clear();
    applyLayouts();
    std::vector<Canvas*>& canvases = canvases_;
    canvases.clear();
    for (Canvas* c : engine_.world().findAll<Canvas>()) {
        if (!c->enabled()) continue;
        SceneObject* p = c->object().parent();
        if (p && p->getComponentInParent<Canvas>()) continue;  // drawn as part of its outer canvas
        canvases.push_back(c);
    }
    // Stable by sort order, in place: there are few canvases, and a stable sort would take a buffer each frame.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j]->sortOrder < canvases[j - 1]->sortOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);

    struct Walk {
        UiModule& self;
        Canvas* canvas;
        // Alpha, hit switch and clip are passed by value, so what an object changes reaches its
        // own graphics and its subtree but not its siblings.
        void visit(SceneObject& o, const UiPlacement& place, float alpha, bool hittable, bool clipped, UiRect clip) {
            if (!o.activeInHierarchy() || o.isMarkedForDestroy()) return;
            for (auto& c : o.components()) {
                auto* g = dynamic_cast<PanelGroup*>(c.get());
                if (!g || !g->enabled()) continue;
                // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. `ignoreParents` frees a
                // group from its parents' hit switch only, not from their alpha.
                alpha *= clamp01(g->alpha);
                hittable = g->ignoreParents ? g->takesHits : (hittable && g->takesHits);
            }
            UiRect rect = place.canvasRect();
            for (auto& c : o.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                self.drawables_.push_back({g, canvas, rect, alpha, hittable && g->hitTest, clipped, clip});
            }
            // Set after the object's own graphics are stored, so a list's background is not cut by
            // its own view, while its children are. A list inside a list shows only where both
            // views overlap.
            if (auto* s = o.getComponent<ScrollList>(); s && s->enabled()) {
                clip = clipped ? clip.intersect(rect) : rect;
                clipped = true;
            }
            // Children follow their parent, and later siblings follow earlier ones, so they are
            // painted above and hit first.
            for (SceneObject* child : o.children()) {
                UiPlacement cp = child->getComponent<Canvas>() ? uiPlacement(*child) : uiPlaceChild(place, *child);
                visit(*child, cp, alpha, hittable, clipped, clip);
            }
        }
    };
    for (Canvas* c : canvases) {
        Walk w{*this, c};
        w.visit(c->object(), uiPlacement(c->object()), 1, true, false, {});
    }
    return drawables_;
}

// Alpha plays no part, so a fully faded graphic still takes hits unless its own switch or its
// panel's is off. The point is converted for each drawable because canvases can differ in scale.
SceneObject* UiModule::hitTest(Vec2 screen) {
    const auto& list = collect();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->hittable) continue;
        Vec2 p = it->canvas->toCanvas(screen);
        if (!it->rect.contains(p)) continue;
        if (it->clipped && !it->clip.contains(p)) continue;
        return &it->graphic->object();
    }
    return nullptr;
}

bool UiModule::pointerOverUi(int id) {
    auto it = pointers_.find(id);
    // A pointer without a state is tested at the current pointer position if it is the primary
    // one, and at (-1, -1) otherwise.
    Vec2 p = it != pointers_.end() ? it->second.position : (id == 0 ? Pointer::position() : Vec2{-1, -1});
    return hitTest(p) != nullptr;
}

bool UiModule::isPointerDown(int id) const {
    auto it = pointers_.find(id);
    // Having an entry is not enough: the primary pointer's stays after release with `down` false.
    return it != pointers_.end() && it->second.down;
}

// ---- the pointer pipeline ----------------------------------------------------------------------------------------

PointerEvent UiModule::eventFor(int id, const PointerState& s, SceneObject* current) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = s.position;
    e.pressPosition = s.pressPosition;
    e.pressObject = s.pressObject;
    e.currentObject = Ref<SceneObject>(current);
    return e;
}

// Compares the receivers now under the pointer, innermost first in `chain`, with those entered
// before, outermost first in `hovered`. Moving from one button to another in the same panel sends
// an exit to the first and an enter to the second; the panel hears nothing. With `leaveAll` the
// chain stays empty, so everything is exited.
void UiModule::updateHover(int id, PointerState& s, SceneObject* hit, bool leaveAll) {
    std::vector<SceneObject*> chain;
    if (!leaveAll)
        for (SceneObject* o = hit; o; o = o->parent())
            if (!receiversOf(o).empty()) chain.push_back(o);
    // Exits first, innermost first, then enters from the outside in.
    std::vector<Ref<SceneObject>> kept;
    std::vector<SceneObject*> left;
    for (auto it = s.hovered.rbegin(); it != s.hovered.rend(); ++it) {
        SceneObject* o = it->get();
        // An object destroyed while hovered is dropped without an exit.
        if (!o) continue;
        // The walk runs backwards, so inserting at the front restores the outermost-first order.
        if (std::find(chain.begin(), chain.end(), o) != chain.end()) kept.insert(kept.begin(), *it);
        else left.push_back(o);
    }
    // Stored before the exits are sent, so a handler that leads back here does not find the left
    // objects still listed.
    s.hovered = kept;
    for (SceneObject* o : left) {
        PointerEvent e = eventFor(id, s, hit);
        for (auto* r : receiversOf(o, true)) r->onPointerExit(e);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = *it;
        bool known = std::any_of(s.hovered.begin(), s.hovered.end(), [o](const Ref<SceneObject>& h) { return h == o; });
        if (known) continue;
        s.hovered.push_back(Ref<SceneObject>(o));
        PointerEvent e = eventFor(id, s, hit);
        for (auto* r : receiversOf(o)) r->onPointerEnter(e);
    }
}

void UiModule::pointerDown(int id, Vec2 screen) {
    PointerState& s = pointers_[id];
    if (s.down) pointerUp(id, s.position);  // a lost release: finish the old press first
    // Fetched anew because `pointerUp` erases a finger's entry, which would leave `s` dangling.
    PointerState& st = pointers_[id];
    st.down = true;
    st.dragging = false;
    st.position = st.pressPosition = screen;
    SceneObject* hit = hitTest(screen);
    updateHover(id, st, hit, false);
    st.pressObject = Ref<SceneObject>(hit);
    st.pressTarget = nullptr;
    st.clickControl = nullptr;
    st.pressedLook = nullptr;
    st.slider = nullptr;
    st.list = nullptr;
    if (!hit) return;
    // The pressed object may be a plain picture or caption; the down and up events go to its
    // nearest ancestor, itself included, that takes presses.
    for (SceneObject* o = hit; o; o = o->parent())
        if (takesDown(o)) { st.pressTarget = Ref<SceneObject>(o); break; }
    // The nearest active button or toggle wins, and the button if one object has both. One that
    // does not react still ends the search, so a click never passes through it to a control
    // behind.
    for (SceneObject* o = hit; o; o = o->parent()) {
        Button* b = o->getComponent<Button>();
        Toggle* t = o->getComponent<Toggle>();
        Control* c = (b && b->isActiveAndEnabled()) ? static_cast<Control*>(b)
                     : (t && t->isActiveAndEnabled()) ? static_cast<Control*>(t) : nullptr;
        if (c) { st.clickControl = Ref<Control>(c); break; }
    }
    // Only the nearest active slider is considered. If it does not react, none is recorded and a
    // drag can scroll the list around it.
    if (Slider* sl = firstUp<Slider>(hit); sl && sl->reacts()) st.slider = Ref<Slider>(sl);
    if (ScrollList* l = firstUp<ScrollList>(hit)) st.list = Ref<ScrollList>(l);

    // A slider takes the pressed look ahead of a button or toggle around it, since the drag will
    // be the slider's.
    Control* look = st.slider ? static_cast<Control*>(st.slider.get()) : st.clickControl.get();
    if (look && look->reacts()) {
        look->pressBegan();
        st.pressedLook = Ref<Control>(look);
    }
    PointerEvent e = eventFor(id, st, hit);
    Ref<SceneObject> target = st.pressTarget;
    for (auto* r : receiversOf(target.get())) r->onPointerDown(e);
    // A handler may have removed this pointer or started another press, so the slider is read from
    // the current entry. It jumps to the pressed point at once, without waiting for a move.
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    if (Slider* sl = again->second.slider.get()) sl->dragTo(toCanvasUnits(&sl->object(), screen));
}

void UiModule::pointerMove(int id, Vec2 screen) {
    auto found = pointers_.find(id);
    if (found == pointers_.end()) {
        if (id != 0) return;  // a finger that never went down
        // The primary pointer moves without being pressed, so its state is made on the first move.
        found = pointers_.emplace(0, PointerState{}).first;
    }
    PointerState& s = found->second;
    Vec2 previous = s.position;
    s.position = screen;
    if (s.down) {
        // The slider has priority: dragging one inside a scroll list does not scroll the list.
        if (Slider* sl = s.slider.get()) {
            sl->dragTo(toCanvasUnits(&sl->object(), screen));
        } else if (ScrollList* l = s.list.get()) {
            // The distance must exceed the threshold: a wander of exactly 10 pixels is still a
            // press.
            if (!s.dragging && Vec2::distance(screen, s.pressPosition) > kDragThreshold) {
                // The press turns into a scroll: whatever was pressed is not clicked any more.
                s.dragging = true;
                s.clickControl = nullptr;
                if (Control* look = s.pressedLook.get()) look->pressEnded();
                s.pressedLook = nullptr;
                // The first scroll step counts from the press, so the distance spent on the
                // threshold is not lost: pressed at y 100, then moved to 106 and 112, the content
                // moves by 12 rather than 6.
                previous = s.pressPosition;
            }
            if (s.dragging) {
                Canvas* c = canvasOf(&l->object());
                float k = c ? c->scale() : 1;
                // Screen pixels become canvas units and y is turned upward: a drag 40 pixels up
                // the screen at scale 2 scrolls by +20.
                l->scrollBy({(screen.x - previous.x) / k, -(screen.y - previous.y) / k});
            }
        }
    }
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    // Fingers only hover while they are down; the mouse always does.
    if (id == 0 || again->second.down) updateHover(id, again->second, hitTest(screen), false);
}

void UiModule::pointerUp(int id, Vec2 screen) {
    auto found = pointers_.find(id);
    if (found == pointers_.end() || !found->second.down) return;
    PointerState s = found->second;  // a copy: handlers may press again or clear the state
    // Cleared before any handler runs, so a handler that presses this pointer again is not taken
    // for a lost release.
    found->second.down = false;
    found->second.position = screen;
    found->second.pressTarget = nullptr;
    found->second.clickControl = nullptr;
    found->second.pressedLook = nullptr;
    found->second.slider = nullptr;
    found->second.list = nullptr;
    s.position = screen;
    // Found before the handlers run, so the click is judged by what lay under the pointer at
    // release, even if an up handler hides or moves it.
    SceneObject* hit = hitTest(screen);

    if (Control* look = s.pressedLook.get()) look->pressEnded();
    SceneObject* target = s.pressTarget.get();
    // The pressed object gets the up event even when the pointer has left it, but not if it has
    // become inactive.
    if (target && target->activeInHierarchy()) {
        PointerEvent e = eventFor(id, s, hit);
        for (auto* r : receiversOf(target)) r->onPointerUp(e);
    }
    if (Control* c = s.clickControl.get()) {
        // A click needs the release on the control or something inside it; releasing elsewhere
        // cancels it. A press that became a scroll has no click control left.
        bool over = hit && (hit == &c->object() || hit->isDescendantOf(&c->object()));
        if (over) {
            if (auto* b = dynamic_cast<Button*>(c)) b->click();
            else if (auto* t = dynamic_cast<Toggle*>(c)) t->click();
        }
    }
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    // A lifted finger no longer points at anything: it leaves all it hovered and its state goes.
    // Erasing by id does no harm if a handler already removed the entry.
    if (id != 0) {
        updateHover(id, again->second, nullptr, true);
        pointers_.erase(id);
    } else {
        updateHover(id, again->second, hitTest(screen), false);
    }
}

void UiModule::wheel(Vec2 screen, float notches) {
    SceneObject* hit = hitTest(screen);
    // A positive notch gives a negative y, moving the content down towards its start: one notch at
    // a `wheelStep` of 120 is -120 units, before clamping.
    if (ScrollList* l = firstUp<ScrollList>(hit)) l->scrollBy({0, -notches * l->wheelStep});
}

void UiModule::input() {
    // The primary pointer: this frame's press and release, in the order they can have happened.
    Vec2 p = Pointer::position();
    bool d = Pointer::down(), u = Pointer::up(), h = Pointer::held();
    // Seeds the last position on the first call, so that the starting point does not count as a
    // move.
    if (!primarySeen_) { primarySeen_ = true; lastPrimary_ = p; }
    if (d && u && h) {
        // Released, then pressed again within the frame.
        pointerUp(0, lastPrimary_);
        pointerDown(0, Pointer::pressPosition());
        if (!(p == Pointer::pressPosition())) pointerMove(0, p);
    } else if (d) {
        // The press goes in where it happened and the rest of the frame's travel follows as a
        // move, so a fast drag is not mistaken for a press at its end point.
        pointerDown(0, Pointer::pressPosition());
        if (!(p == Pointer::pressPosition())) pointerMove(0, p);
        if (u) pointerUp(0, p);
    } else if (u) {
        // The last stretch is moved before the release, so that it can still scroll, drag a slider
        // or cancel a click.
        if (!(p == lastPrimary_)) pointerMove(0, p);
        pointerUp(0, p);
    } else if (!(p == lastPrimary_)) {
        pointerMove(0, p);
    } else if (auto it = pointers_.find(0); it != pointers_.end()) {
        // Nothing moved, but what lies under the pointer may have (a panel shown or hidden).
        updateHover(0, it->second, hitTest(it->second.position), false);
    }
    lastPrimary_ = p;

    for (const Touch& t : Pointer::touches()) {
        // Id 0 is the primary pointer, handled above; taking it here would press twice.
        if (t.id == 0) continue;
        switch (t.phase) {
            case Touch::Phase::Began: pointerDown(t.id, t.position); break;
            case Touch::Phase::Moved: pointerMove(t.id, t.position); break;
            case Touch::Phase::Ended:
                // A tap that began and ended within one frame shows only its end.
                if (!isPointerDown(t.id)) pointerDown(t.id, t.position);
                pointerUp(t.id, t.position);
                break;
            case Touch::Phase::Stationary: break;
        }
    }
}

// Finds the screen point at the object's centre and checks that a press there would reach the
// object or something inside it. On failure `error` names the first obstacle met.
bool UiModule::pressPoint(SceneObject& object, Vec2& screen, std::string& error) {
    std::string path = object.path();
    if (object.isMarkedForDestroy()) { error = "'" + path + "' is being destroyed"; return false; }
    if (!object.activeInHierarchy()) { error = "'" + path + "' is inactive"; return false; }
    UiPlacement place = uiPlacement(object);
    if (!place.canvas) { error = "'" + path + "' is not on a canvas"; return false; }
    screen = place.canvas->toScreen(place.canvasRect().center());
    SceneObject* hit = hitTest(screen);
    bool own = false;  // does anything of the object's own take hits there?
    // Reads the list that `hitTest` has just rebuilt and applies the same rect and clip tests,
    // which tells an object that takes no hits from one that is covered.
    for (const Drawable& d : drawables_) {
        SceneObject& g = d.graphic->object();
        if (!d.hittable || (&g != &object && !g.isDescendantOf(&object))) continue;
        Vec2 p = d.canvas->toCanvas(screen);
        own = own || (d.rect.contains(p) && (!d.clipped || d.clip.contains(p)));
    }
    if (!own) { error = "'" + path + "' takes no hits (its hit-test switch or its panel's is off)"; return false; }
    // `hit` cannot be null here: `own` is true, so at least one hittable drawable contains the
    // point.
    if (hit != &object && !hit->isDescendantOf(&object)) {
        error = "'" + path + "' is covered by '" + hit->path() + "'";
        return false;
    }
    return true;
}

// ---- registration and commands -----------------------------------------------------------------------------------

void registerUiComponents() {
    // Base classes stand ahead of the classes built on them, such as Graphic before Text and
    // Control before Slider.
    ClassRegistry::add<Canvas>("Canvas");
    ClassRegistry::add<RectTransform>("RectTransform");
    ClassRegistry::add<Graphic>("Graphic");
    ClassRegistry::add<Image>("Image");
    ClassRegistry::add<Text>("Text");
    ClassRegistry::add<Control>("Control");
    ClassRegistry::add<Button>("Button");
    ClassRegistry::add<Toggle>("Toggle");
    ClassRegistry::add<Slider>("Slider");
    ClassRegistry::add<PanelGroup>("PanelGroup");
    ClassRegistry::add<PointerEntries>("PointerEntries");
    ClassRegistry::add<ScrollList>("ScrollList");
    ClassRegistry::add<VerticalLayout>("VerticalLayout");
}

namespace {
bool controlCommand(CommandContext& ctx, std::string& error, bool down, bool up) {
    if (ctx.args.size() != 1) { error = "expects one object path"; return false; }
    UiModule* ui = ctx.engine.module<UiModule>();
    if (!ui) { error = "no UI module"; return false; }
    SceneObject* o = ctx.engine.world().findObject(ctx.args[0]);
    if (!o) { error = "no object '" + ctx.args[0] + "'"; return false; }
    Vec2 at;
    // All checks run when the command is given. Success means the input was queued, not that the
    // control reacted.
    if (!ui->pressPoint(*o, at, error)) return false;
    // Through the pointer, as a finger would: the press and release are taken in at the next input step.
    if (down) Pointer::feedDown(at);
    if (up) {
        // A release on its own first moves the pointer to the target, since the press may have
        // been elsewhere.
        if (!down) Pointer::feedMove(at);
        Pointer::feedUp(at);
    }
    return true;
}
}  // namespace

void installUi(Engine& engine) {
    engine.addModule(std::make_unique<UiModule>(engine));
    engine.commands().add("click", "click PATH: pointer down and up on the UI control at PATH (next frame)",
                          [](CommandContext& c, std::string& e) { return controlCommand(c, e, true, true); });
    engine.commands().add("press", "press PATH: pointer down on the UI control at PATH (next frame)",
                          [](CommandContext& c, std::string& e) { return controlCommand(c, e, true, false); });
    engine.commands().add("release", "release PATH: pointer up over the UI control at PATH (next frame)",
                          [](CommandContext& c, std::string& e) { return controlCommand(c, e, false, true); });
    engine.commands().add("wheel", "wheel X Y NOTCHES: mouse wheel over a screen point",
                          [](CommandContext& c, std::string& e) {
                              if (c.args.size() != 3) { e = "expects X Y NOTCHES"; return false; }
                              try {
                                  UiModule* ui = c.engine.module<UiModule>();
                                  float x = std::stof(c.args[0]), y = std::stof(c.args[1]), n = std::stof(c.args[2]);
                                  // `std::stof` accepts words such as "nan" and "inf", so these
                                  // are thrown into the same handler as text that is no number.
                                  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(n)) throw std::invalid_argument("not finite");
                                  // Goes straight to the module instead of waiting for the next
                                  // input step. Without a UI module the command succeeds and does
                                  // nothing.
                                  if (ui) ui->wheel({x, y}, n);
                              } catch (const std::exception&) {
                                  e = "expects numbers: X Y NOTCHES";
                                  return false;
                              }
                              return true;
                          });
    installUiDrawing(engine);
}

}  // namespace engine
