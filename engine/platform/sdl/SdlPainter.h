#pragma once
// Paints a DrawList with an SDL renderer (window or offscreen software surface). Only this folder sees SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/Viewport.h"
#include "engine/render/DrawList.h"

namespace engine::sdl {

// The game's fonts at any pixel size, regular and bold. Process-wide: fonts do not depend on an engine.
class Fonts {
public:
    static Fonts& instance();
    ~Fonts();
    // Opens the font files (checked at once); false with `error` naming the missing file.
    bool open(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error);
    bool ready() const { return ready_; }
    TTF_Font* get(int pixelSize, bool bold);
    Vec2 measure(std::string_view text, float size, bool bold);
    void close();

private:
    bool ready_ = false;
    std::filesystem::path regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    ~Painter();
    Painter(const Painter&) = delete;
    void paint(const DrawList& list, const Viewport& vp);

private:
    // A text item laid out and rendered once, then reused while its text, size and box width stay the same.
    struct TextBlock {
        struct Line {
            SDL_Texture* texture = nullptr;  // null for an empty line
            int w = 0, h = 0;
        };
        std::string text;
        float size = 0, width = 0;
        int px = 0;
        bool bold = false, wrap = false;
        std::vector<Line> lines;
        float lineSkip = 0;
        uint64_t lastUsed = 0;
    };
    TextBlock* textBlock(const TextItem& t, int px);
    void paintText(const TextItem& t, const Viewport& vp);
    void setClip(const DrawItem& item, const Viewport& vp);
    static void release(TextBlock& b);

    SDL_Renderer* renderer_;
    bool software_ = false;  // the software renderer: opaque runs skip blending (an accelerated one batches all)
    std::unordered_multimap<uint64_t, TextBlock> blocks_;
    uint64_t frame_ = 0;
    std::vector<SDL_Vertex> verts_;
};

}  // namespace engine::sdl
