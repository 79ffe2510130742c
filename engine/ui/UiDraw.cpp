// Paints the canvases into the frame's draw list, on the UI layer above the world.
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace engine {

namespace {

Rect toRect(const UiRect& r) { return {r.x, r.y, r.w, r.h}; }

// The enum runs row by row in threes, so the remainder is the column and the quotient the row:
// MiddleRight is 5, giving 5 % 3 = 2 (right) and 5 / 3 = 1 (middle). Values outside 0 to 8 fall
// back to the centre.
void alignmentOf(TextAlignment a, TextAlign& h, TextVAlign& v) {
    int i = static_cast<int>(a);
    if (i < 0 || i > 8) i = 4;
    static const TextAlign hs[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    static const TextVAlign vs[3] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
    h = hs[i % 3];
    v = vs[i / 3];
}

// Paints in the order `collect` gives, back to front. Invisible or empty items are skipped before
// anything is pushed, so each clip and alpha push meets its pop, in reverse order.
void drawUi(UiModule& ui, DrawList& list) {
    for (const UiModule::Drawable& d : ui.collect()) {
        if (d.alpha <= 0) continue;
        Canvas& canvas = *d.canvas;
        Rect box = toRect(canvas.toScreen(d.rect));
        if (box.w <= 0 || box.h <= 0) continue;
        if (d.clipped) list.pushClip(toRect(canvas.toScreen(d.clip)));
        list.pushAlpha(d.alpha);
        Color c = d.graphic->color * d.graphic->tint;
        if (auto* img = dynamic_cast<Image*>(d.graphic)) {
            if (img->sprite) {
                list.addSprite(*img->sprite, box, c, img->preserveAspect);
            } else if (img->cornerRadius > 0) {
                // Half the shorter side is the limit: radius 30 at scale 2 asks for 60, but a 200
                // by 80 box gets 40.
                float r = std::min(img->cornerRadius * canvas.scale(), std::min(box.w, box.h) * 0.5f);
                list.addRoundedRect(box, r, c);
            } else {
                list.addRect(box, c);
            }
        } else if (auto* txt = dynamic_cast<Text*>(d.graphic)) {
            if (!txt->text.empty()) {
                TextStyle item;
                item.box = box;
                item.size = txt->fontSize * canvas.scale();
                item.color = c;
                alignmentOf(txt->alignment, item.align, item.valign);
                item.wrap = txt->wrap;
                item.bold = txt->bold;
                if (txt->hasShadow()) {
                    // Copied once the label's style is complete and added to the list first, so
                    // the label covers it.
                    TextStyle shadow = item;
                    float k = canvas.scale();
                    shadow.box.x += txt->shadowOffset.x * k;
                    // The offset's y points up while screen y grows downward, hence the minus: -6
                    // at scale 2 moves the shadow 12 pixels down.
                    shadow.box.y -= txt->shadowOffset.y * k;
                    // The shadow fades with the label.
                    shadow.color = txt->shadowColor.withAlpha(txt->shadowColor.a * c.a);
                    list.addText(shadow, txt->text);
                }
                list.addText(item, txt->text);
            }
        }
        list.popAlpha();
        if (d.clipped) list.popClip();
    }
}

}  // namespace

void installUiDrawing(Engine& engine) {
    auto* render = engine.module<RenderModule>();
    if (!render) return;  // no renderer (bare test engines): nothing to paint into
    Engine* e = &engine;
    // The UI module is looked up on each draw, but the engine pointer is kept, so the engine must
    // outlive the hook.
    render->addDrawHook(DrawLayer::Ui, 0, [e](DrawList& list) {
        if (UiModule* ui = e->module<UiModule>()) drawUi(*ui, list);
    });
}

}  // namespace engine
