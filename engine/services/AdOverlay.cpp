#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/services/ServicesModule.h"

namespace engine {

namespace {
float layoutUnit(float w, float h) { return std::min(w, h) / 540.0f; }  // 1 at the default portrait size
}  // namespace

Rect adCloseButton(float w, float h) {
    const float u = layoutUnit(w, h);
    const float size = 64 * u;
    return {w - size - 16 * u, 16 * u, size, size};
}

// A stand-in "video": a dark full-screen sheet, a moving picture in the middle, the time left, a progress bar and
// a close button. It is drawn on top of everything, so nothing of the game shows through while it plays.
void drawAdOverlay(DrawList& list, const LocalAdService& ads) {
    if (!ads.showing()) return;
    const float w = static_cast<float>(list.width());
    const float h = static_cast<float>(list.height());
    const float u = layoutUnit(w, h);
    const double total = std::max(ads.settings().videoSeconds, 1e-3);
    const double left = std::max(ads.remaining(), 0.0);
    const float progress = static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0));

    list.addRect({0, 0, w, h}, Color{0.03f, 0.03f, 0.06f, 1});

    // The picture: a 16:9 frame with a slowly shifting gradient and a play badge.
    const float vw = w * 0.9f, vh = vw * 9.0f / 16.0f;
    const Rect video{(w - vw) * 0.5f, h * 0.5f - vh * 0.6f, vw, vh};
    const float t = progress;
    Color top = Color::lerp(Color{0.36f, 0.18f, 0.62f, 1}, Color{0.95f, 0.45f, 0.25f, 1}, t);
    Color bottom = Color::lerp(Color{0.10f, 0.55f, 0.62f, 1}, Color{0.30f, 0.15f, 0.55f, 1}, t);
    list.pushClip(video);
    list.addRectGradient(video, top, bottom);
    // Bubbles drifting up, for a little motion.
    for (int i = 0; i < 7; ++i) {
        float phase = std::fmod(progress * 2.0f + i * 0.37f, 1.0f);
        Vec2 c{video.x + video.w * (0.1f + 0.13f * i), video.bottom() - phase * (video.h + 40 * u) + 20 * u};
        list.addCircle(c, (10 + 4 * (i % 3)) * u, Color{1, 1, 1, 0.18f});
    }
    list.popClip();
    list.addRoundedRectOutline(video, 6 * u, 2 * u, Color{1, 1, 1, 0.35f});
    Vec2 mid = video.center();
    list.addCircle(mid, 44 * u, Color{0, 0, 0, 0.45f});
    list.addRing(mid, 44 * u, 4 * u, Color{1, 1, 1, 0.9f});
    list.addTriangle(Vec2{mid.x - 14 * u, mid.y - 22 * u}, Vec2{mid.x - 14 * u, mid.y + 22 * u},
                     Vec2{mid.x + 24 * u, mid.y}, Color{1, 1, 1, 0.95f});

    // The "Ad" badge.
    Rect badge{video.right() - 58 * u, video.y + 10 * u, 48 * u, 26 * u};
    list.addRoundedRect(badge, 5 * u, Color{1, 0.8f, 0.2f, 1});
    TextItem ad;
    ad.text = "AD";
    ad.box = badge;
    ad.size = 16 * u;
    ad.bold = true;
    ad.color = Color{0.1f, 0.08f, 0.05f, 1};
    ad.align = TextAlign::Center;
    ad.valign = TextVAlign::Middle;
    list.addText(ad);

    TextItem title;
    title.text = "Rewarded video";
    title.box = {0, video.y - 70 * u, w, 50 * u};
    title.size = 34 * u;
    title.bold = true;
    title.color = Color{1, 1, 1, 1};
    title.align = TextAlign::Center;
    title.valign = TextVAlign::Middle;
    list.addText(title);

    // Time left and the bar under the picture.
    const int secondsLeft = static_cast<int>(std::ceil(left - 1e-6));
    TextItem count;
    count.text = secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) + " s" : "Reward earned!";
    count.box = {0, video.bottom() + 24 * u, w, 40 * u};
    count.size = 26 * u;
    count.color = Color{0.95f, 0.95f, 1, 1};
    count.align = TextAlign::Center;
    count.valign = TextVAlign::Middle;
    list.addText(count);

    Rect bar{video.x, video.bottom() + 76 * u, video.w, 12 * u};
    list.addRoundedRect(bar, 6 * u, Color{1, 1, 1, 0.15f});
    if (progress > 0.01f) list.addRoundedRect({bar.x, bar.y, bar.w * progress, bar.h}, 6 * u, Color{1, 0.8f, 0.2f, 1});

    // The close button, top right: a dark disc with a light ring and a cross.
    const Rect close = adCloseButton(w, h);
    const Vec2 cc = close.center();
    const float r = close.w * 0.5f;
    list.addCircle(cc, r, Color{0, 0, 0, 0.55f});
    list.addRing(cc, r, 3 * u, Color{1, 1, 1, 0.85f});
    const float arm = r * 0.42f;
    const Vec2 a[] = {{cc.x - arm, cc.y - arm}, {cc.x + arm, cc.y + arm}};
    const Vec2 b[] = {{cc.x - arm, cc.y + arm}, {cc.x + arm, cc.y - arm}};
    list.addPolyline(a, 5 * u, Color{1, 1, 1, 0.95f});
    list.addPolyline(b, 5 * u, Color{1, 1, 1, 0.95f});

    TextItem hint;
    hint.text = "Keep watching to get your reward";
    hint.box = {0, bar.bottom() + 20 * u, w, 30 * u};
    hint.size = 18 * u;
    hint.color = Color{1, 1, 1, 0.55f};
    hint.align = TextAlign::Center;
    hint.valign = TextVAlign::Middle;
    list.addText(hint);
    hint.text = "Closing it now gives no reward";
    hint.box.y += 28 * u;
    hint.size = 16 * u;
    hint.color = Color{1, 1, 1, 0.4f};
    list.addText(hint);
}

}  // namespace engine
