#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Local pose with its parent chain. World values are computed from the chain on demand and kept until any
// transform changes or any object changes parent: between two changes every object's world pose is worked out
// once, however many times it (or a descendant) is asked for it.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); touch(); }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

    // The kept world values are read inline; only working one out again is a call.
    Vec3 position() const { return cached(kHavePosition) ? cache_.position : computePosition(); }
    Quat rotation() const { return cached(kHaveRotation) ? cache_.rotation : computeRotation(); }
    Vec3 lossyScale() const { return cached(kHaveScale) ? cache_.scale : computeScale(); }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setPositionAndRotation(Vec3 world, Quat rot);
    Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerDegrees(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 transformPoint(Vec3 local) const {
        if (cache_.epoch == epoch_ && cache_.have == kHaveAll)
            return cache_.position + cache_.rotation.rotate(Vec3::scale(local, cache_.scale));
        return position() + rotation().rotate(Vec3::scale(local, lossyScale()));
    }
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    void translate(Vec3 delta) { setPosition(position() + delta); }

    // Bumped on every change of this transform; with the ancestors' it tells whether the world pose changed.
    uint32_t version() const { return version_; }
    uint32_t worldVersion() const;
    // An object's parent was set: every kept world pose is dropped.
    static void hierarchyChanged() { ++epoch_; }
    // Moves on every change of any transform or of the hierarchy: while it stands still, no pose or version did.
    static uint64_t epoch() { return epoch_; }

private:
    friend class SceneObject;
    void touch() {
        ++version_;
        ++epoch_;
    }
    enum : uint8_t { kHavePosition = 1, kHaveRotation = 2, kHaveScale = 4, kHaveAll = 7 };
    Vec3 computePosition() const;
    Quat computeRotation() const;
    Vec3 computeScale() const;
    struct WorldCache {
        uint64_t epoch = 0;
        uint8_t have = 0;
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{};
    };
    WorldCache& cache(uint8_t bit) const {
        if (cache_.epoch != epoch_) {
            cache_.epoch = epoch_;
            cache_.have = 0;
        }
        cache_.have |= bit;
        return cache_;
    }
    bool cached(uint8_t bit) const { return cache_.epoch == epoch_ && (cache_.have & bit); }
    static inline uint64_t epoch_ = 1;
    mutable WorldCache cache_;
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 1;
};

}  // namespace engine
