#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment : int {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
const EnumNames& describeEnum(TextAlignment*);

// A text label inside its rectangle. Labels take no hits unless asked, so a caption never covers its button.
class Text : public Graphic {
    MD_COMPONENT(Text)
public:
    Text() { hitTest = false; }

    std::string text;
    float fontSize = 48;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    // A drop shadow drawn under the label from the same text, so it always reads what the label reads.
    // Off while its colour is clear; the offset is in canvas units (x right, y up).
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{4, -6};

    bool hasShadow() const { return shadowColor.a > 0; }

    const std::string& getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }
};

}  // namespace engine
