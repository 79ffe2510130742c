#pragma once
// Paints a DrawList with an SDL renderer (window or offscreen software surface). Only this folder sees SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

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
    explicit Painter(SDL_Renderer* r) : renderer_(r) {}
    ~Painter();
    Painter(const Painter&) = delete;
    void paint(const DrawList& list, const Viewport& vp);

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    CachedText* textTexture(const std::string& line, int px, bool bold);
    void paintText(const TextItem& t, const Viewport& vp);
    void setClip(const DrawItem& item, const Viewport& vp);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, CachedText> cache_;
    uint64_t frame_ = 0;
    std::vector<SDL_Vertex> verts_;
};

}  // namespace engine::sdl
