#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationGraph.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an animation graph on its object: parameters, states with clips, transitions; applies clip curves and
// fires clip events (methods by name on the components of its object). Advances at the animation step on scaled
// time; at time scale 0 it stands still. A trigger stays set until a transition takes it; when several are set,
// the one set first is taken first, one transition a frame.
class AnimationController : public Component {
    MD_COMPONENT(AnimationController)
public:
    Asset<AnimationGraph> controller;
    float speed = 1;

    struct ParameterInfo {
        std::string name;
        ParameterType type;
    };
    std::vector<ParameterInfo> parameters() const;
    int parameterCount() const { return controller ? static_cast<int>(controller->parameters.size()) : 0; }
    bool hasParameter(std::string_view name, ParameterType type) const;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool isTriggerSet(std::string_view name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    // Jumps to a state at once (from its start).
    void Play(const std::string& state);

    std::string currentState() const;
    bool isInState(std::string_view name) const { return currentState() == name; }
    float stateTime() const { return time_; }
    // Time in the state divided by its clip's length (1 at the end of the first play).
    float normalizedTime() const;

    // The first controller on `o` or its active descendants.
    static AnimationController* findIn(SceneObject& o) { return o.getComponentInChildren<AnimationController>(); }

    // Step 7: one frame of scaled time.
    void advance(float dt);

    void onCreate() override;

private:
    int param(std::string_view name, const char* what) const;
    void setValue(const std::string& name, ParameterType type, float v);
    void enter(int state);
    bool conditionsHold(const AnimationTransition& t) const;
    void apply(const AnimationClip& clip, float t);
    void fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd);
    void fire(const ClipEvent& e, const AnimationClip& clip);
    void reset();
    void restoreState(const std::string& state);

    std::shared_ptr<const AnimationGraph> graph_;  // what the values below were made for
    std::vector<float> values_;
    std::vector<uint64_t> triggerOrder_;  // when each trigger was set (0: not set)
    uint64_t triggerCounter_ = 0;
    int state_ = -1;
    float time_ = 0;
    bool settled_ = false;  // no transition can fire until the state or a parameter changes
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
