/*
 * Keeps keyframes sorted by time and computes the value between them by holding, by straight lines
 * or by cubic Hermite segments. evaluate finds the two keys around a time and asks slopeAt for the
 * tangents when a segment is curved. The JSON reader adds its keys through addKey, so the order in
 * the file does not matter. CurveDesc passes the same reading and writing on to the reflection
 * system.
 */
#include "engine/animation/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve Curve::constant(float v) {
    Curve c;
    c.addKey(0, v);
    return c;
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    Curve c;
    c.addKey(t0, v0);
    c.addKey(t1, v1);
    return c;
}

// upper_bound places a new key after those with the same time, so equal times keep their insertion
// order. Two such keys inside the curve make a jump: the earlier one ends the left segment and the
// later one starts the right.
void Curve::addKey(Keyframe k) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& x) { return t < x.time; });
    keys_.insert(it, k);
}

// Gives the slope in value per unit of time, on the right side of key i when `out` is true and on
// the left otherwise. Tangents stored in the key win over computed ones.
float Curve::slopeAt(size_t i, bool out) const {
    const Keyframe& k = keys_[i];
    if (k.hasTangents) return out ? k.outTangent : k.inTangent;
    // evaluate returns before this for Constant curves and for Linear segments without tangents.
    // This branch therefore serves the plain key of a Linear segment whose other key has tangents.
    if (interpolation != Interpolation::Smooth) {
        // Linear: the slope of the segment on that side.
        size_t a = out ? i : (i == 0 ? 0 : i - 1), b = out ? std::min(i + 1, keys_.size() - 1) : i;
        float dt = keys_[b].time - keys_[a].time;
        return dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0;
    }
    // The slope runs between the two neighbours, or to the single neighbour at either end. For
    // keys (0,0), (1,2), (3,3) the middle one gets (3-0)/(3-0) = 1.
    size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, keys_.size() - 1);
    float dt = keys_[b].time - keys_[a].time;
    return dt > 0 ? (keys_[b].value - keys_[a].value) / dt : 0;
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    // A NaN time gets the first value. The two end checks also guarantee that the search below
    // finds a key with another before it, so i0 and i1 are valid.
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    size_t i1 = static_cast<size_t>(it - keys_.begin()), i0 = i1 - 1;
    const Keyframe& a = keys_[i0];
    const Keyframe& b = keys_[i1];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    if (interpolation == Interpolation::Constant) return a.value;
    if (interpolation == Interpolation::Linear && !a.hasTangents && !b.hasTangents) return lerp(a.value, b.value, s);
    // Slopes are per unit of time while s runs from 0 to 1 over the segment, so they are scaled by
    // its length.
    float m0 = slopeAt(i0, true) * dt, m1 = slopeAt(i1, false) * dt;
    float s2 = s * s, s3 = s2 * s;
    // The Hermite weights give a.value at s = 0 and approach b.value at s = 1. With values 0 and
    // 10, m0 = 0 and m1 = 8, the middle gives 5 - 1 = 4.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

// May leave k partly filled when it returns false, so the caller must discard it then.
static bool readKey(const Json& j, Keyframe& k) {
    auto num = [](const Json& v, float& out) {
        if (!v.is_number()) return false;
        out = v.get<float>();
        return std::isfinite(out);
    };
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) return false;
        if (!num(j[0], k.time) || !num(j[1], k.value)) return false;
        if (j.size() == 4) {
            if (!num(j[2], k.inTangent) || !num(j[3], k.outTangent)) return false;
            k.hasTangents = true;
        }
        return true;
    }
    if (j.is_object()) {
        if (!j.contains("time") || !j.contains("value") || !num(j["time"], k.time) || !num(j["value"], k.value))
            return false;
        bool in = j.contains("in"), out = j.contains("out");
        if (in && !num(j["in"], k.inTangent)) return false;
        if (out && !num(j["out"], k.outTangent)) return false;
        // One tangent is enough to mark the key. The one left out stays 0, which makes that side
        // flat rather than computed from the neighbours.
        k.hasTangents = in || out;
        return true;
    }
    return false;
}

// The result is built in a local curve and moved to `out` at the end, so `out` keeps its old
// content on failure.
bool Curve::fromJson(const Json& j, Curve& out, std::string& error) {
    Curve c;
    if (j.is_number()) {
        out = constant(j.get<float>());
        return true;
    }
    // Points at the bare array or at the object's "keys", so both forms share the loop below. A
    // bare array keeps linear interpolation.
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            error = "a curve object needs \"keys\"";
            return false;
        }
        keys = &j["keys"];
        if (j.contains("interpolation")) {
            std::string m = j["interpolation"].is_string() ? j["interpolation"].get<std::string>() : "";
            if (m == "linear") c.interpolation = Interpolation::Linear;
            else if (m == "smooth") c.interpolation = Interpolation::Smooth;
            else if (m == "constant") c.interpolation = Interpolation::Constant;
            else {
                error = "interpolation must be \"linear\", \"smooth\" or \"constant\", got " + brief(j["interpolation"]);
                return false;
            }
        }
    }
    if (!keys->is_array()) {
        error = "expected a curve (a number, an array of keys or {\"keys\": [...]}), got " + brief(j);
        return false;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        Keyframe k;
        if (!readKey((*keys)[i], k)) {
            error = "key " + std::to_string(i) + ": expected [time, value], [time, value, in, out] or "
                    "{\"time\", \"value\", \"in\", \"out\"}, got " + brief((*keys)[i]);
            return false;
        }
        c.addKey(k);
    }
    out = std::move(c);
    return true;
}

Json Curve::toJson() const {
    Json keys = Json::array();
    for (const Keyframe& k : keys_) {
        if (k.hasTangents) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        else keys.push_back({k.time, k.value});
    }
    // Indexed by the enumerator's value, so the order must match Curve::Interpolation. The object
    // form is written even for a curve that was read as a single number.
    const char* names[] = {"linear", "smooth", "constant"};
    return Json{{"keys", keys}, {"interpolation", names[static_cast<int>(interpolation)]}};
}

namespace {
// The void pointers are cast without a check, so they must point to Curve objects. Copying is
// plain assignment and needs nothing from the copy context.
class CurveDesc : public TypeDesc {
public:
    std::string name() const override { return "curve"; }
    void read(void* dst, const Json& j, ReadContext& ctx) const override {
        std::string err;
        if (!Curve::fromJson(j, *static_cast<Curve*>(dst), err)) ctx.error(err);
    }
    Json write(const void* src) const override { return static_cast<const Curve*>(src)->toJson(); }
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<Curve*>(dst) = *static_cast<const Curve*>(src);
    }
};
}  // namespace

const TypeDesc& Reflect<Curve>::desc() {
    static CurveDesc d;
    return d;
}

}  // namespace engine
