#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct Contact2D;  // defined by the 2D physics
struct Contact3D;  // defined by the 3D physics
class Sequence;
class SequenceHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual const ClassInfo& classInfo() const = 0;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && created_; }
    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }

    template <class T>
    T* getComponent() const { return object_->getComponent<T>(); }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return object_->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        return object_->getComponentsInChildren<T>(includeInactive);
    }

    // Delayed calls of a method by name, on scaled time. They end with the object.
    void callLater(std::string_view method, float seconds);
    void cancelCall(std::string_view method);
    void cancelAllCalls();
    bool isCallPending(std::string_view method) const;

    // Timed sequences: the first step runs inside this call. They end with the object (or when it goes inactive).
    SequenceHandle startSequence(Sequence&& seq);
    void stopSequence(SequenceHandle& handle);
    void stopAllSequences();

    // Lifecycle hooks, all optional.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The report hooks' defaults note that this component does not handle them, so the physics can pass it over
    // from then on (a class that overrides a hook is never noted). An override must therefore not call them.
    virtual void onContactEnter(const Contact2D&) { ignored_ |= kContactEnter; }
    virtual void onContactStay(const Contact2D&) { ignored_ |= kContactStay; }
    virtual void onTriggerEnter(const Contact2D&) { ignored_ |= kTriggerEnter; }
    virtual void onTriggerStay(const Contact2D&) { ignored_ |= kTriggerStay; }
    virtual void onContactEnter3D(const Contact3D&) {}  // a 3D contact began
    virtual void onApplicationPause(bool) {}

    enum ReportHook : uint8_t { kContactEnter = 1, kContactStay = 2, kTriggerEnter = 4, kTriggerStay = 8 };
    // False once the hook's default has run: the component does nothing with that report.
    bool mayHandle(ReportHook h) const { return (ignored_ & h) == 0; }
    // True while any of the 2D report hooks may do something.
    bool mayHandleReports() const { return (ignored_ & 15) != 15; }
    uint8_t handledHooks() const { return static_cast<uint8_t>(~ignored_ & 15); }

private:
    friend class World;
    friend class SceneObject;
    friend class SceneLoader;
    SceneObject* object_ = nullptr;
    uint64_t order_ = 0;  // creation order, for start and update passes
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool removed_ = false;
    uint8_t ignored_ = 0;  // report hooks whose default ran (ReportHook bits)
};

}  // namespace engine
