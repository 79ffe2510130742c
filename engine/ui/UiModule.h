#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class Graphic;
class Control;
class Slider;
class ScrollList;

// The UI's frame work: at the input step it takes the pointer's events and sends presses, releases, clicks,
// drags and enter/exit to the topmost control that takes hits. It also lists what the canvases draw.
class UiModule : public Module {
public:
    explicit UiModule(Engine& engine) : engine_(engine) {}

    void input() override;
    void shutdown() override { pointers_.clear(); }

    // The pointer pipeline, screen pixels (origin top left). Id 0 is the mouse / first finger.
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    // Mouse-wheel notches over a point (positive: away from the user, showing what is above).
    void wheel(Vec2 screen, float notches);

    // What the canvases draw this frame, in painting order (later ones on top).
    struct Drawable {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        UiRect rect;  // canvas units
        float alpha = 1;
        bool hittable = false;
        bool clipped = false;
        UiRect clip;  // canvas units
    };
    const std::vector<Drawable>& collect();

    // The topmost object taking hits at a screen point (null over nothing).
    SceneObject* hitTest(Vec2 screen);
    // Whether the pointer is over something of the UI that takes hits.
    bool pointerOverUi(int id = 0);
    bool isPointerDown(int id) const;

    // Where a press on `object` lands (its rectangle's centre in screen pixels); false with `error` when it is
    // inactive, not on a canvas, takes no hits there or is covered by another control.
    bool pressPoint(SceneObject& object, Vec2& screen, std::string& error);

private:
    struct PointerState {
        bool down = false;
        Vec2 position;
        Vec2 pressPosition;
        Ref<SceneObject> pressObject;  // raw hit at the press
        Ref<SceneObject> pressTarget;  // the object whose receivers took the down
        Ref<Control> clickControl;     // the button or toggle a release over it would click
        Ref<Control> pressedLook;      // shows the pressed tint while held
        Ref<Slider> slider;
        Ref<ScrollList> list;
        bool dragging = false;
        std::vector<Ref<SceneObject>> hovered;  // objects with receivers that had the pointer enter
    };
    PointerEvent eventFor(int id, const PointerState& s, SceneObject* current) const;
    void updateHover(int id, PointerState& s, SceneObject* hit, bool leaveAll);
    void applyLayouts();

    Engine& engine_;
    std::map<int, PointerState> pointers_;
    std::vector<Drawable> drawables_;
    std::vector<Canvas*> canvases_;  // kept between calls so collecting does not allocate
    bool primarySeen_ = false;
    Vec2 lastPrimary_;
};

// The current engine's UI module, or null.
UiModule* uiModule();

}  // namespace engine
