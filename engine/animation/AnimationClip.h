#pragma once
// A clip: curves on properties of the controller's object (or of objects below it, by path) and events that call
// methods by name. Scene form (assets/animations/<path>.json, or inline in a controller's state):
//   {"length": 1.0, "loop": false,
//    "curves": [{"path": "Body/Eye", "property": "position.x" | "rotation.z" | "scale.y" | "scale" | "active" |
//                "enabled" | "color.r" | "color.a" | "alpha" | "Type.field" | "Type.field.x", "keys": [...]}],
//    "events": [{"time": 0.5, "method": "HalfEnd", "args": []}]}
// "enabled" is the object's renderer; "color"/"alpha" its colour; "Type.field" a reflected number, bool, vector or
// colour field of the first component of that type.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Curve.h"
#include "engine/core/Assets.h"

namespace engine {

enum class ClipProperty : uint8_t {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ, Scale,
    Active, RendererEnabled,
    ColorR, ColorG, ColorB, ColorA,
    Field,  // a reflected field of a component
};

struct ClipCurve {
    std::string path;  // from the controller's object; "" is the object itself
    std::string property;
    ClipProperty kind = ClipProperty::PositionX;
    const ClassInfo* fieldClass = nullptr;  // Field: the component's class, the field and the channel (-1: whole)
    std::string fieldName;
    int channel = -1;
    Curve curve;
};

struct ClipEvent {
    float time = 0;
    std::string method;
    std::vector<Json> args;
};

struct AnimationClip {
    static constexpr const char* kFolder = "animations";
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    static std::shared_ptr<AnimationClip> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    static std::shared_ptr<AnimationClip> fromJson(const std::string& name, const Json& data, ReadContext& ctx);
};

}  // namespace engine
