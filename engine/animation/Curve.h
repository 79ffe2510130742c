#pragma once
// A curve of keyframes over time. Scene form: a number (constant), an array of keys, or
//   {"keys": [[t, v], [t, v, inTangent, outTangent], {"time": t, "value": v, "in": a, "out": b}],
//    "interpolation": "linear" | "smooth" | "constant"}
// Keys with tangents are joined by cubic Hermite segments; without tangents the default is linear ("smooth" makes
// tangents from the neighbours). Before the first key and after the last the end values hold.
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool hasTangents = false;
    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    enum class Interpolation : uint8_t { Linear, Smooth, Constant };

    Curve() = default;
    static Curve constant(float v);
    static Curve linear(float t0, float v0, float t1, float v1);

    float evaluate(float t) const;
    // Keys are kept sorted by time.
    void addKey(Keyframe k);
    void addKey(float time, float value) { addKey(Keyframe{time, value}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
    Interpolation interpolation = Interpolation::Linear;

    // Reads the scene form; false with `error` set when it does not fit.
    static bool fromJson(const Json& j, Curve& out, std::string& error);
    Json toJson() const;
    bool operator==(const Curve&) const = default;

private:
    float slopeAt(size_t i, bool out) const;
    std::vector<Keyframe> keys_;
};

template <>
struct Reflect<Curve> {
    static const TypeDesc& desc();
};

}  // namespace engine
