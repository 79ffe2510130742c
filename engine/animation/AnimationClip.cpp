/*
 * Turns a clip's JSON into a checked AnimationClip. fromJson does the work, and loadAsset passes
 * an asset's path in as the name. A curve's property is tried against the built-in table first and
 * then as a reflected component field, so a resolved curve carries a kind, and for fields a class
 * and channel, and playback need not parse the property text. Problems are reported to the
 * ReadContext and reading goes on, so one load can list several; a clip comes back only if the
 * context holds no failure at the end.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {

// Matches the whole property text, case included. On a miss `out` is left as it was, and the
// caller can try fieldProperty next.
bool builtin(const std::string& p, ClipProperty& out) {
    static const std::pair<const char*, ClipProperty> table[] = {
        {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY},
        {"position.z", ClipProperty::PositionZ}, {"rotation.x", ClipProperty::RotationX},
        {"rotation.y", ClipProperty::RotationY}, {"rotation.z", ClipProperty::RotationZ},
        {"scale.x", ClipProperty::ScaleX},       {"scale.y", ClipProperty::ScaleY},
        {"scale.z", ClipProperty::ScaleZ},       {"scale", ClipProperty::Scale},
        {"active", ClipProperty::Active},        {"enabled", ClipProperty::RendererEnabled},
        {"color.r", ClipProperty::ColorR},       {"color.g", ClipProperty::ColorG},
        {"color.b", ClipProperty::ColorB},       {"color.a", ClipProperty::ColorA},
        {"alpha", ClipProperty::ColorA},
    };
    for (auto& [name, kind] : table)
        if (p == name) {
            out = kind;
            return true;
        }
    return false;
}

// Colour and vector letters share indices, so "x" and "r" are both 0. An unknown letter gives -2
// rather than -1, because -1 in ClipCurve::channel stands for the whole field.
int channelOf(const std::string& c) {
    if (c == "x" || c == "r") return 0;
    if (c == "y" || c == "g") return 1;
    if (c == "z" || c == "b") return 2;
    if (c == "w" || c == "a") return 3;
    return -2;
}

// "Type.field" or "Type.field.channel", checked against the reflected class.
bool fieldProperty(ClipCurve& cc, ReadContext& ctx) {
    const std::string& p = cc.property;
    size_t dot = p.find('.');
    if (dot == std::string::npos) {
        ctx.error("unknown property '" + p +
                  "' (position.x/y/z, rotation.x/y/z, scale[.x/y/z], active, enabled, color.r/g/b/a, alpha, "
                  "or Type.field)");
        return false;
    }
    // For "Image.color.a" this gives type "Image" and rest "color.a", then field "color" with dot2
    // at 5. With no second dot, substr takes all of rest as the field and dot2 stays npos, which
    // is tested below.
    std::string type = p.substr(0, dot), rest = p.substr(dot + 1);
    size_t dot2 = rest.find('.');
    std::string field = rest.substr(0, dot2);
    const ClassInfo* ci = ClassRegistry::find(type);
    // Reached for text like "position.w", which the built-in table does not hold. The message
    // lists the valid channels instead of complaining about a component type; a registered class
    // of that name would take precedence.
    if (!ci && (type == "position" || type == "rotation" || type == "scale" || type == "color")) {
        ctx.error("unknown property '" + p + "' (" + type + " has channels " +
                  (type == "color" ? "r, g, b, a" : "x, y, z") + ")");
        return false;
    }
    if (!ci) {
        ctx.error("unknown component type '" + type + "' in property '" + p + "'");
        return false;
    }
    const FieldInfo* f = ci->field(field);
    if (!f) {
        ctx.error("'" + type + "' has no field '" + field + "'");
        return false;
    }
    cc.fieldClass = ci;
    cc.fieldName = field;
    cc.kind = ClipProperty::Field;
    const TypeDesc* t = f->type;
    bool scalar = t == &typeOf<float>() || t == &typeOf<double>() || t == &typeOf<int>() || t == &typeOf<bool>();
    bool vector = t == &typeOf<Vec2>() || t == &typeOf<Vec3>() || t == &typeOf<Color>();
    if (dot2 == std::string::npos) {
        if (!scalar) {
            ctx.error("field '" + p + "' is not a number or bool; name a channel (e.g. " + p + ".x)");
            return false;
        }
        cc.channel = -1;
        return true;
    }
    cc.channel = channelOf(rest.substr(dot2 + 1));
    // Upper bound by type: "z" is 2, which is within Vec3's 3 but refused for Vec2's 2. Scalars
    // fall into the 4 as well, but `vector` is false for them, so a channel on a plain number is
    // still refused.
    int limit = t == &typeOf<Vec2>() ? 2 : t == &typeOf<Vec3>() ? 3 : 4;
    if (!vector || cc.channel < 0 || cc.channel >= limit) {
        ctx.error("property '" + p + "': not a channel of a vector or colour field");
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const std::string& name, const Json& data, ReadContext& ctx) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!data.is_object()) {
        ctx.error("a clip is an object with \"curves\" and/or \"events\"");
        return nullptr;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& k = it.key();
        if (k != "length" && k != "loop" && k != "curves" && k != "events" && k != "name") {
            ScopedPath sp(ctx, k);
            ctx.error("unknown clip field (length, loop, curves, events)");
        }
    }
    float last = 0;
    if (data.contains("curves")) {
        ScopedPath sp(ctx, "curves");
        const Json& cs = data["curves"];
        if (!cs.is_array()) ctx.error("expected an array");
        else
            for (size_t i = 0; i < cs.size(); ++i) {
                ScopedPath ip(ctx, "[" + std::to_string(i) + "]");
                const Json& c = cs[i];
                if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys")) {
                    ctx.error("a curve needs \"property\" and \"keys\"");
                    continue;
                }
                ClipCurve cc;
                cc.path = c.value("path", std::string());
                cc.property = c["property"].get<std::string>();
                // The order matters: fieldProperty would report a built-in name such as
                // "position.x" as an error. When it returns false it has already reported why, so
                // the curve is just dropped.
                if (!builtin(cc.property, cc.kind) && !fieldProperty(cc, ctx)) continue;
                std::string err;
                Json curveJson = c.contains("interpolation")
                                     ? Json{{"keys", c["keys"]}, {"interpolation", c["interpolation"]}}
                                     : c["keys"];
                if (!Curve::fromJson(curveJson, cc.curve, err)) {
                    ScopedPath kp(ctx, "keys");
                    ctx.error(err);
                    continue;
                }
                last = std::max(last, cc.curve.endTime());
                clip->curves.push_back(std::move(cc));
            }
    }
    if (data.contains("events")) {
        ScopedPath sp(ctx, "events");
        const Json& es = data["events"];
        if (!es.is_array()) ctx.error("expected an array");
        else
            for (size_t i = 0; i < es.size(); ++i) {
                ScopedPath ip(ctx, "[" + std::to_string(i) + "]");
                const Json& e = es[i];
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("method") ||
                    !e["method"].is_string()) {
                    ctx.error("an event needs \"time\" (number) and \"method\" (name)");
                    continue;
                }
                ClipEvent ev;
                ev.time = e["time"].get<float>();
                ev.method = e["method"].get<std::string>();
                if (e.contains("args")) {
                    if (!e["args"].is_array()) {
                        ctx.error("\"args\" must be an array");
                        continue;
                    }
                    for (const Json& a : e["args"]) ev.args.push_back(a);
                }
                last = std::max(last, ev.time);
                clip->events.push_back(std::move(ev));
            }
    }
    // Playback walks the events front to back, so they must be in time order. The stable sort
    // keeps events with equal times as they were written, so their methods are called in that
    // order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // The default length is the last key or event: curves ending at 0.8 and an event at 1.2 give
    // 1.2. A "length" given below replaces it even when shorter, and a clip with neither curves
    // nor events gets 0.
    clip->length = last;
    if (data.contains("length")) {
        if (!data["length"].is_number() || data["length"].get<float>() < 0) {
            ScopedPath sp(ctx, "length");
            ctx.error("expected a length in seconds (0 or more)");
        } else {
            clip->length = data["length"].get<float>();
        }
    }
    if (data.contains("loop")) {
        if (!data["loop"].is_boolean()) {
            ScopedPath sp(ctx, "loop");
            ctx.error("expected true or false");
        } else {
            clip->loop = data["loop"].get<bool>();
        }
    }
    // Tested only here, so that every section has been read and its errors reported first.
    if (ctx.failed()) return nullptr;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadAsset(const std::string& path, const Json& data, ReadContext& ctx) {
    return fromJson(path, data, ctx);
}

}  // namespace engine
