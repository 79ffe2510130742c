#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

// A renderer's own set of named float and colour properties. Every renderer holds its own copies, so a change
// shows on that object alone. The painters read "_Color" (tint), "_Alpha", "_TopColor"/"_BottomColor" (a
// vertical gradient), "_Unlocked" (1 full colour, towards 0 greyed) and "FillRate" (1 hidden, 0 shown).
// Scene form: {"name": "Wood", "floats": {"FillRate": 1}, "colors": {"_Color": "#ffcc88"}}, or a path naming
// assets/materials/<path>.json of that form.
class Material {
public:
    std::string name;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;

    bool hasFloat(std::string_view n) const { return floats.find(n) != floats.end(); }
    float getFloat(std::string_view n, float fallback = 0) const {
        auto it = floats.find(n);
        return it == floats.end() ? fallback : it->second;
    }
    void setFloat(std::string_view n, float v) { floats[std::string(n)] = v; }
    bool hasColor(std::string_view n) const { return colors.find(n) != colors.end(); }
    Color getColor(std::string_view n, Color fallback = {}) const {
        auto it = colors.find(n);
        return it == colors.end() ? fallback : it->second;
    }
    void setColor(std::string_view n, Color c) { colors[std::string(n)] = c; }
    // Either kind of property.
    bool hasProperty(std::string_view n) const { return hasFloat(n) || hasColor(n); }

    // The main tint with "_Alpha" applied, then the reveal looks applied to `base`.
    Color shade(Color base) const;

    bool operator==(const Material&) const = default;
};

template <>
struct Reflect<Material> {
    static const TypeDesc& desc();
};

}  // namespace engine
