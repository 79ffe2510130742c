/*
 * Holds the geometry shared by renderers, namely boxes and local-to-world mappings, and the
 * default material and colour handling that concrete renderers build on.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Works on the corners and rebuilds centre and extents: a point box at x = 0 that takes in x = 4
// ends with centre 2 and extent 2.
void Bounds::encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = fromMinMax(lo, hi);
}

// The result applies `o` first, then this. Axes are mapped as directions, without the translation;
// only the origin is mapped as a point.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.c0 = vector(o.c0);
    r.c1 = vector(o.c1);
    r.c2 = vector(o.c2);
    r.t = point(o.t);
    return r;
}

Affine Affine::of(const Transform& tr) {
    Affine local;
    Quat q = tr.localRotation();
    Vec3 s = tr.localScale();
    local.c0 = q.rotate({s.x, 0, 0});
    local.c1 = q.rotate({0, s.y, 0});
    local.c2 = q.rotate({0, 0, s.z});
    local.t = tr.localPosition();
    // Recurses to the root, so each parent's mapping is applied after its child's.
    if (Transform* p = tr.parent()) return of(*p) * local;
    return local;
}

void Renderer::describe(ClassBuilder<Renderer>& c) {
    c.field("sortingOrder", &Renderer::sortingOrder)
        .field("depthBias", &Renderer::depthBias)
        .field("materials", &Renderer::materials);
}

// The reference points into `materials` and is invalid once that vector reallocates.
Material& Renderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

void Renderer::setMaterial(const Material& m) {
    if (materials.empty()) materials.push_back(m);
    else materials.front() = m;
}

Bounds Renderer::bounds() const { return {transform().position(), {}}; }

Color Renderer::shaded(Color base) const {
    const Material* m = firstMaterial();
    return m ? m->shade(base) : base;
}

}  // namespace engine
