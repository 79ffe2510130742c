#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

// A text label placed in the world (letter height in world units), facing the camera.
class WorldText : public Renderer {
    MD_COMPONENT(WorldText)
public:
    std::string text;
    float fontSize = 0.5f;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    Bounds bounds() const override;
    void draw(RenderContext& ctx) override;

};

}  // namespace engine
