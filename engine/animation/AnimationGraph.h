#pragma once
// The data of an animation controller (assets/animations/<path>.json):
//   {"parameters": [{"name": "StartTrigger", "type": "trigger" | "bool" | "int" | "float", "default": v}],
//    "states": [{"name": "Idle", "clip": "clips/idle" | {inline clip} | absent, "speed": 1}],
//    "defaultState": "Idle" (else the first state),
//    "transitions": [{"from": "Idle" | "any", "to": "Pop", "exitTime": 0.9 (optional, in clip lengths),
//                     "conditions": [{"parameter": "StartTrigger"},
//                                    {"parameter": "Count", "mode": "greater" | "less" | "equals" | "notEqual" |
//                                     "if" | "ifNot", "value": 3}],
//                     "canTransitionToSelf": false}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class ParameterType : int32_t { Float, Int, Bool, Trigger };
const EnumNames& describeEnum(ParameterType*);

struct AnimationParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;  // bools and ints as numbers
};

struct AnimationCondition {
    enum class Mode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;
    Mode mode = Mode::If;
    float value = 0;
};

struct AnimationTransition {
    int from = -1;  // -1: any state
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;
    std::vector<AnimationCondition> conditions;
};

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be absent (an empty state)
    float speed = 1;
};

struct AnimationGraph {
    static constexpr const char* kFolder = "animations";
    std::string path;
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    static std::shared_ptr<AnimationGraph> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    static std::shared_ptr<AnimationGraph> fromJson(const Json& data, ReadContext& ctx);
};

}  // namespace engine
