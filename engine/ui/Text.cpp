/*
 * Describes the label's fields and the names of its alignments to the class registry; the drawing
 * itself happens elsewhere, from these fields.
 */
#include "engine/ui/Text.h"

namespace engine {

// The pointer is never read: its type alone picks this overload. The numbers must match the enum's
// order, row by row.
const EnumNames& describeEnum(TextAlignment*) {
    static const EnumNames names{{{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                  {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                  {"LowerRight", 8}}};
    return names;
}

void Text::describe(ClassBuilder<Text>& c) {
    c.base<Graphic>();
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bold", &Text::bold)
        .field("shadowColor", &Text::shadowColor)
        .field("shadowOffset", &Text::shadowOffset)
        .method("SetText", &Text::setText);
}

}  // namespace engine
