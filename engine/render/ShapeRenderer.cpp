/*
 * Draws simple solids as flat-coloured 2D triangles. A unit mesh is generated for the shape,
 * scaled by `size`, moved to world space, projected by the camera and, for solids, sorted far to
 * near, because the faces overpaint one another in list order. A quad takes a shorter path with
 * neither lighting nor back-face removal, which lets it carry a vertical gradient.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

// The pointer parameter only selects the overload and is not read. The numbers must match the
// declaration order of ShapeKind.
const EnumNames& describeEnum(ShapeKind*) {
    static EnumNames n{{{"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Cone", 3}, {"Quad", 4}}};
    return n;
}

void ShapeRenderer::describe(ClassBuilder<ShapeRenderer>& c) {
    c.base<Renderer>();
    c.field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("lit", &ShapeRenderer::lit)
        .field("color", &ShapeRenderer::color_);
}

namespace {

struct Tri {
    Vec3 a, b, c;
};

// Appends triangles that fit a cube of side 1 around the origin, so the caller clears `out` first.
// Winding need not be consistent, since draw() turns the normals outward itself.
void unitMesh(ShapeKind kind, std::vector<Tri>& out) {
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        out.push_back({a, b, c});
        out.push_back({a, c, d});
    };
    switch (kind) {
        case ShapeKind::Box: {
            const float h = 0.5f;
            Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                         {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
            quad(p[0], p[1], p[2], p[3]);
            quad(p[5], p[4], p[7], p[6]);
            quad(p[4], p[0], p[3], p[7]);
            quad(p[1], p[5], p[6], p[2]);
            quad(p[3], p[2], p[6], p[7]);
            quad(p[4], p[5], p[1], p[0]);
            break;
        }
        case ShapeKind::Quad:
            quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
            break;
        case ShapeKind::Sphere: {
            const int rings = 10, sectors = 18;
            auto at = [&](int r, int s) {
                // th runs from the top pole (r = 0, y = 0.5) to the bottom one (r = 10, y = -0.5);
                // ph goes once around the y axis.
                float th = kPi * static_cast<float>(r) / rings, ph = 2 * kPi * static_cast<float>(s) / sectors;
                return Vec3{0.5f * std::sin(th) * std::cos(ph), 0.5f * std::cos(th), 0.5f * std::sin(th) * std::sin(ph)};
            };
            for (int r = 0; r < rings; ++r)
                for (int s = 0; s < sectors; ++s) {
                    Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
                    // At a pole two corners of the patch coincide, so one triangle replaces the
                    // quad and no zero-area face, which would have no normal, is made. That gives
                    // 18 + 8 * 36 + 18 = 324 triangles.
                    if (r == 0) out.push_back({a, c, d});
                    else if (r == rings - 1) out.push_back({a, b, d});
                    else quad(a, b, c, d);
                }
            break;
        }
        case ShapeKind::Cylinder:
        case ShapeKind::Cone: {
            const int sides = 20;
            bool cone = kind == ShapeKind::Cone;
            for (int s = 0; s < sides; ++s) {
                float a0 = 2 * kPi * static_cast<float>(s) / sides, a1 = 2 * kPi * static_cast<float>(s + 1) / sides;
                Vec3 b0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, b1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
                Vec3 t0{b0.x, 0.5f, b0.z}, t1{b1.x, 0.5f, b1.z};
                // Both kinds share this base cap. A cone then adds one side triangle to the tip, a
                // cylinder two side triangles and a top cap: 40 against 80 in all.
                out.push_back({{0, -0.5f, 0}, b1, b0});
                if (cone) {
                    out.push_back({b0, b1, {0, 0.5f, 0}});
                } else {
                    quad(b0, b1, t1, t0);
                    out.push_back({{0, 0.5f, 0}, t0, t1});
                }
            }
            break;
        }
    }
}

}  // namespace

Bounds ShapeRenderer::bounds() const {
    Affine m = Affine::of(transform());
    // Starts as a point at the shape's centre and grows over the corners of its transformed box.
    // Round shapes get the box's bounds too, which can be larger than what is drawn.
    Bounds b{m.point({0, 0, 0}), {}};
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                // A quad is flat, so the second z value would only repeat the same corners.
                if (shape == ShapeKind::Quad && z > 0) continue;
                b.encapsulate(m.point(Vec3::scale({x, y, shape == ShapeKind::Quad ? 0 : z}, size)));
            }
    return b;
}

void ShapeRenderer::draw(RenderContext& ctx) {
    Affine m = Affine::of(transform());
    const Camera& cam = ctx.camera;
    Color base = shaded(color_);
    const Material* mat = firstMaterial();

    if (shape == ShapeKind::Quad) {
        Vec3 s[4];
        Vec2 q[4];
        Vec3 corners[4] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            s[i] = cam.worldToScreen(m.point(Vec3::scale(corners[i], size)));
            // In perspective one corner nearer than the near plane drops the whole quad; nothing
            // is clipped.
            if (!cam.orthographic && s[i].z < cam.nearClipPlane) return;
            q[i] = {s[i].x, s[i].y};
        }
        Color top = base, bottom = base;
        // The gradient needs both colours; with just one of them the quad stays in the plain base
        // colour. The renderer's own colour multiplies each end before the material shades it.
        if (mat && mat->hasColor("_TopColor") && mat->hasColor("_BottomColor")) {
            top = mat->shade(mat->getColor("_TopColor") * color_);
            bottom = mat->shade(mat->getColor("_BottomColor") * color_);
        }
        ctx.list.addTriangle({q[0], top}, {q[1], top}, {q[2], bottom});
        ctx.list.addTriangle({q[0], top}, {q[2], bottom}, {q[3], bottom});
        return;
    }

    // Kept per thread so that its capacity is reused from one draw to the next.
    static thread_local std::vector<Tri> mesh;
    mesh.clear();
    unitMesh(shape, mesh);
    Vec3 center = m.point({0, 0, 0});
    Vec3 eye = cam.transform().position();
    Vec3 forward = cam.transform().forward();
    Vec3 light = ctx.lightDirection.normalized();
    struct Face {
        float depth;
        Vec2 a, b, c;
        Color color;
    };
    std::vector<Face> faces;
    faces.reserve(mesh.size());
    for (const Tri& t : mesh) {
        Vec3 a = m.point(Vec3::scale(t.a, size)), b = m.point(Vec3::scale(t.b, size)), c = m.point(Vec3::scale(t.c, size));
        Vec3 n = Vec3::cross(b - a, c - a).normalized();
        Vec3 mid = (a + b + c) / 3.0f;
        // Turns the normal away from the centre. This works because each solid is convex around
        // its centre, and it also holds when a negative scale mirrors the mesh.
        if (Vec3::dot(n, mid - center) < 0) n = -n;
        // Orthographic view rays are all parallel to the camera's forward; in perspective the ray
        // runs from the eye to the middle of the face.
        Vec3 view = cam.orthographic ? forward : (mid - eye);
        if (Vec3::dot(n, view) >= 0) continue;  // facing away
        Vec3 sa = cam.worldToScreen(a), sb = cam.worldToScreen(b), sc = cam.worldToScreen(c);
        if (!cam.orthographic && (sa.z < cam.nearClipPlane || sb.z < cam.nearClipPlane || sc.z < cam.nearClipPlane))
            continue;
        float k = 1;
        if (lit) {
            // `light` points the way the light travels, hence the minus sign. With ambient.r =
            // 0.55, a face turned straight to the light gets k = 1, one with diffuse 0.5 gets 0.55
            // + 0.45 * 0.5 = 0.775, and one turned away 0.55.
            float diffuse = std::max(0.0f, -Vec3::dot(n, light));
            k = ctx.ambient.r + (1 - ctx.ambient.r) * diffuse;
        }
        Color col{base.r * k, base.g * k, base.b * k, base.a};
        faces.push_back({(sa.z + sb.z + sc.z) / 3.0f, {sa.x, sa.y}, {sb.x, sb.y}, {sc.x, sc.y}, col});
    }
    // Sorts within this shape only; the order between renderers was settled before draw() was
    // called.
    std::sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
    for (const Face& f : faces) ctx.list.addTriangle(f.a, f.b, f.c, f.color);
}

}  // namespace engine
