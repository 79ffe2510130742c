/*
 * Projects the object's position to the screen and queues one text item there, sized in pixels for
 * its depth; only the transform's position and y scale count, so the label never turns with its
 * object.
 */
#include "engine/render/WorldText.h"

#include "engine/render/Camera.h"

namespace engine {

void WorldText::describe(ClassBuilder<WorldText>& c) {
    c.base<Renderer>();
    c.field("text", &WorldText::text)
        .field("fontSize", &WorldText::fontSize)
        .field("alignment", &WorldText::alignment)
        .field("bold", &WorldText::bold)
        .field("color", &WorldText::color_);
}

Bounds WorldText::bounds() const {
    Vec3 p = transform().position();
    float scale = transform().lossyScale().y;
    // Measured at 100 times the font size, then scaled back: 0.5 is measured at 50 and multiplied
    // by scale / 100.
    Vec2 size = TextMetrics::measure(text, fontSize * 100, bold) * (scale / 100.0f);
    return {p, {size.x * 0.5f, size.y * 0.5f, 0}};
}

void WorldText::draw(RenderContext& ctx) {
    if (text.empty()) return;
    const Camera& cam = ctx.camera;
    Vec3 s = cam.worldToScreen(transform().position());
    if (!cam.orthographic && s.z < cam.nearClipPlane) return;
    TextItem item;
    item.text = text;
    item.size = fontSize * transform().lossyScale().y * cam.pixelsPerUnit(s.z);
    item.box = {s.x, s.y, 0, 0};
    item.align = alignment;
    item.valign = TextVAlign::Middle;
    item.bold = bold;
    item.color = shaded(color_);
    // Sizes under one pixel add nothing, including zero or negative ones from the y scale.
    if (item.size >= 1) ctx.list.addText(std::move(item));
}

}  // namespace engine
