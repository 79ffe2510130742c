/*
 * Computes world poses by asking the parent, which asks its own, and keeps the results for the
 * current epoch. World setters convert to local values first, so only the local pose is ever
 * stored as the source.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::computePosition() const {
    const Transform* p = parent();
    const Vec3 v = p ? p->transformPoint(localPosition_) : localPosition_;
    return cache(kHavePosition).position = v;
}

Quat Transform::computeRotation() const {
    const Transform* p = parent();
    const Quat q = p ? (p->rotation() * localRotation_).normalized() : localRotation_;
    return cache(kHaveRotation).rotation = q;
}

Vec3 Transform::computeScale() const {
    const Transform* p = parent();
    const Vec3 v = p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
    return cache(kHaveScale).scale = v;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint() in reverse order: translation, rotation, scale. With an unrotated
    // parent at x 1 and scale 2, world x 5 becomes (5 - 1) / 2 = 2. An axis with scale 0 yields 0.
    Vec3 d = rotation().conjugate().rotate(world - position());
    Vec3 s = lossyScale();
    auto safe = [](float v, float k) { return k != 0 ? v / k : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left; the
    // conjugate serves as the inverse for unit rotations.
    setLocalRotation(p ? p->rotation().conjugate() * world : world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rot) {
    setPosition(world);
    setRotation(rot);
}

uint32_t Transform::worldVersion() const {
    uint32_t h = version_;
    // Multiplying at each step makes the order of versions count, and unsigned overflow simply
    // wraps. Compare results for equality only.
    for (const Transform* p = parent(); p; p = p->parent()) h = h * 2654435761u + p->version_;
    return h;
}

}  // namespace engine
