#include "engine/platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {

Fonts& Fonts::instance() {
    static Fonts f;
    return f;
}

// Closed at exit so the font library's memory is given back.
Fonts::~Fonts() {
    close();
    if (TTF_WasInit()) TTF_Quit();
}

bool Fonts::open(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error) {
    if (ready_ && regular == regular_ && bold == bold_) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("fonts: cannot start the font library: ") + TTF_GetError();
        return false;
    }
    // Checked before the open fonts are given up, so a bad path leaves the old fonts working.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(regular, ec)) {
        error = "font not found: " + regular.string() + " (install fonts-dejavu-core or give another font path)";
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(regular.string().c_str(), 16);
    if (!probe) {
        error = "font cannot be opened: " + regular.string() + ": " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);
    close();
    regular_ = regular;
    // A missing bold face falls back to the regular one drawn bold.
    bold_ = std::filesystem::is_regular_file(bold, ec) ? bold : std::filesystem::path();
    ready_ = true;
    return true;
}

TTF_Font* Fonts::get(int px, bool bold) {
    if (!ready_) return nullptr;
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(px, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::filesystem::path& file = bold && !bold_.empty() ? bold_ : regular_;
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
    if (!f) {
        Log::warningOnce("font-open", std::string("font cannot be opened: ") + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    if (bold && bold_.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open_[key] = f;
    return f;
}

Vec2 Fonts::measure(std::string_view text, float size, bool bold) {
    TTF_Font* f = get(static_cast<int>(std::lround(size)), bold);
    if (!f) return {static_cast<float>(text.size()) * size * 0.56f, std::ceil(size * 1.17f)};
    int w = 0, h = 0;
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontLineSkip(f))};
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

void Fonts::close() {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
    ready_ = false;
}

Viewport Viewport::fit(int lw, int lh, int ow, int oh) {
    Viewport v;
    v.outputW = ow;
    v.outputH = oh;
    if (lw <= 0 || lh <= 0 || ow <= 0 || oh <= 0) return v;
    v.scale = std::min(static_cast<float>(ow) / static_cast<float>(lw), static_cast<float>(oh) / static_cast<float>(lh));
    v.offsetX = std::floor((static_cast<float>(ow) - static_cast<float>(lw) * v.scale) * 0.5f);
    v.offsetY = std::floor((static_cast<float>(oh) - static_cast<float>(lh) * v.scale) * 0.5f);
    return v;
}

Painter::Painter(SDL_Renderer* r) : renderer_(r) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    for (auto& [k, b] : blocks_) release(b);
}

void Painter::release(TextBlock& b) {
    for (auto& l : b.lines)
        if (l.texture) SDL_DestroyTexture(l.texture);
    b.lines.clear();
}

static SDL_Color toSdl(Color c) {
    // Rounds half up, as lround does for these non-negative values, without a library call per channel.
    auto b = [](float v) -> Uint8 { return !(v > 0) ? 0 : v >= 1 ? 255 : static_cast<Uint8>(v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Painter::setClip(const DrawItem& item, const Viewport& vp) {
    float x0 = vp.offsetX, y0 = vp.offsetY;
    float x1 = x0 + std::round(static_cast<float>(vp.outputW) - 2 * vp.offsetX);
    float y1 = y0 + std::round(static_cast<float>(vp.outputH) - 2 * vp.offsetY);
    if (item.clipped) {
        x0 = std::max(x0, item.clip.x * vp.scale + vp.offsetX);
        y0 = std::max(y0, item.clip.y * vp.scale + vp.offsetY);
        x1 = std::min(x1, item.clip.right() * vp.scale + vp.offsetX);
        y1 = std::min(y1, item.clip.bottom() * vp.scale + vp.offsetY);
    }
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               std::max(0, static_cast<int>(std::ceil(x1 - std::floor(x0)))),
               std::max(0, static_cast<int>(std::ceil(y1 - std::floor(y0))))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::paint(const DrawList& list, const Viewport& vp) {
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color cc = toSdl(list.clearColor);
    SDL_FRect bg{vp.offsetX, vp.offsetY, static_cast<float>(list.width()) * vp.scale,
                 static_cast<float>(list.height()) * vp.scale};
    // Black bars only where the game's screen does not fill the output: otherwise one clear in its colour.
    bool fills = bg.x <= 0 && bg.y <= 0 && bg.x + bg.w >= static_cast<float>(vp.outputW) &&
                 bg.y + bg.h >= static_cast<float>(vp.outputH);
    if (fills) {
        SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
        SDL_RenderFillRectF(renderer_, &bg);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const auto& vs = list.vertices();
    const auto& is = list.indices();
    for (const DrawItem& item : list.items()) {
        setClip(item, vp);
        if (item.kind == DrawItem::Kind::Triangles) {
            if (item.count == 0 || item.first + item.count > vs.size() || item.indexCount == 0 ||
                item.indexFirst + item.indexCount > is.size())
                continue;
            verts_.resize(item.count);
            for (uint32_t i = 0; i < item.count; ++i) {
                const DrawVertex& v = vs[item.first + i];
                verts_[i].position = {v.pos.x * vp.scale + vp.offsetX, v.pos.y * vp.scale + vp.offsetY};
                verts_[i].color = toSdl(v.color);
                verts_[i].tex_coord = {0, 0};
            }
            // Runs of opaque triangles are copied without blending (the same pixels, far fewer reads for the
            // software renderer); the soft rims and see-through shapes blend.
            const int* idx = is.data() + item.indexFirst;
            if (!software_) {
                SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx,
                                   static_cast<int>(item.indexCount));
                continue;
            }
            auto opaque = [&](uint32_t t) {
                return verts_[static_cast<size_t>(idx[t])].color.a == 255 &&
                       verts_[static_cast<size_t>(idx[t + 1])].color.a == 255 &&
                       verts_[static_cast<size_t>(idx[t + 2])].color.a == 255;
            };
            uint32_t runStart = 0;
            bool runOpaque = opaque(0);
            for (uint32_t t = 3; t <= item.indexCount; t += 3) {
                bool o = t < item.indexCount && opaque(t);
                if (t < item.indexCount && o == runOpaque) continue;
                SDL_SetRenderDrawBlendMode(renderer_, runOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx + runStart,
                                   static_cast<int>(t - runStart));
                runStart = t;
                runOpaque = o;
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else if (item.first < list.texts().size()) {
            paintText(list.texts()[item.first], vp);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Text not used for a while goes, so changing labels do not pile up textures.
    if (frame_ % 60 == 0)
        for (auto it = blocks_.begin(); it != blocks_.end();) {
            if (frame_ - it->second.lastUsed > 120) {
                release(it->second);
                it = blocks_.erase(it);
            } else {
                ++it;
            }
        }
}

Painter::TextBlock* Painter::textBlock(const TextItem& t, int px) {
    const float width = t.wrap ? t.box.w : 0;
    uint64_t key = std::hash<std::string_view>{}(t.text);
    auto mix = [&key](uint64_t v) { key ^= v + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2); };
    mix(static_cast<uint64_t>(px) * 2 + (t.bold ? 1 : 0));
    mix(std::hash<float>{}(t.size));
    mix(std::hash<float>{}(width));
    auto [from, to] = blocks_.equal_range(key);
    for (auto it = from; it != to; ++it) {
        TextBlock& b = it->second;
        if (b.px == px && b.bold == t.bold && b.size == t.size && b.width == width && b.text == t.text) {
            b.lastUsed = frame_;
            return &b;
        }
    }
    TTF_Font* f = Fonts::instance().get(px, t.bold);
    if (!f) return nullptr;
    TextBlock b;
    b.text = t.text;
    b.size = t.size;
    b.width = width;
    b.px = px;
    b.bold = t.bold;
    b.wrap = t.wrap;
    b.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    b.lastUsed = frame_;
    for (const std::string& line : TextMetrics::wrap(t.text, t.size, t.bold, width)) {
        TextBlock::Line l;
        if (!line.empty())
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                l.texture = SDL_CreateTextureFromSurface(renderer_, s);
                l.w = s->w;
                l.h = s->h;
                SDL_FreeSurface(s);
                if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
            }
        b.lines.push_back(l);
    }
    return &blocks_.emplace(key, std::move(b))->second;
}

void Painter::paintText(const TextItem& t, const Viewport& vp) {
    int px = static_cast<int>(std::lround(t.size * vp.scale));
    if (px < 3) return;
    TextBlock* b = textBlock(t, px);
    if (!b) return;
    float lineH = b->lineSkip * t.lineSpacing;
    float total = lineH * static_cast<float>(b->lines.size());
    float bx = t.box.x * vp.scale + vp.offsetX, by = t.box.y * vp.scale + vp.offsetY;
    float bw = t.box.w * vp.scale, bh = t.box.h * vp.scale;
    float y = t.valign == TextVAlign::Top ? by : t.valign == TextVAlign::Middle ? by + (bh - total) * 0.5f : by + bh - total;
    SDL_Color c = toSdl(t.color);
    for (const TextBlock::Line& line : b->lines) {
        if (line.texture) {
            float w = static_cast<float>(line.w);
            float x = t.align == TextAlign::Left ? bx : t.align == TextAlign::Center ? bx + (bw - w) * 0.5f : bx + bw - w;
            SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(line.texture, c.a);
            SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(line.h)};
            SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
        }
        y += lineH;
    }
}

}  // namespace engine::sdl
