#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace vr {

MeshKey MeshKeyFor(MeshShape shape, int segments) {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::RoundedBox:
        case MeshShape::Plane:
        case MeshShape::Wedge:
            return {false, shape, 0};
        default:
            // Fewer than 3 sides is not a solid; past 48 a low-poly look is lost anyway.
            return {false, shape, std::clamp(segments, 3, 48)};
    }
}

namespace mesh {

void Builder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-9f) return;  // collapsed (poles, apexes): nothing to draw
    n /= len;
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    auto base = static_cast<uint32_t>(data_.vertices.size());
    for (Vec3 p : {a, b, c}) data_.vertices.push_back({p, n, n});
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
}

void Builder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside) {
    // Newell's normal copes with a quad whose one edge has collapsed to a point.
    Vec3 p[4] = {a, b, c, d};
    Vec3 n{0};
    for (int i = 0; i < 4; ++i) {
        Vec3 u = p[i], v = p[(i + 1) % 4];
        n += Vec3{(u.y - v.y) * (u.z + v.z), (u.z - v.z) * (u.x + v.x), (u.x - v.x) * (u.y + v.y)};
    }
    float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, (a + b + c + d) / 4.0f - inside) < 0) {
        std::swap(p[1], p[3]);
        n = -n;
    }
    auto base = static_cast<uint32_t>(data_.vertices.size());
    for (Vec3 q : p) data_.vertices.push_back({q, n, n});
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Builder::Finish() {
    // Vertices at the same point share one grown direction, so the outline hull stays closed.
    // It is long enough that every face meeting there moves out by a full unit (a cube's corner
    // moves sqrt(3) along its diagonal).
    using Cell = std::tuple<long, long, long>;
    struct Point {
        Vec3 sum{0};
        float leastFacing = 1;
    };
    std::map<Cell, Point> points;
    auto cell = [](Vec3 p) {
        return Cell{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    for (const MeshVertex& v : data_.vertices) points[cell(v.position)].sum += v.normal;
    for (const MeshVertex& v : data_.vertices) {
        Point& p = points[cell(v.position)];
        float len = glm::length(p.sum);
        if (len > 1e-6f) p.leastFacing = std::min(p.leastFacing, glm::dot(p.sum / len, v.normal));
    }
    for (MeshVertex& v : data_.vertices) {
        const Point& p = points[cell(v.position)];
        float len = glm::length(p.sum);
        // Sharp spikes (a cone's tip) would shoot the hull far out; cap the stretch.
        v.smooth = len > 1e-6f ? p.sum / len / std::max(p.leastFacing, 1.0f / 3.0f) : v.normal;
    }
    return std::move(data_);
}

void Box(Builder& b) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-h, h}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 c[4];
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = s;
                c[i][u] = us[i];
                c[i][v] = vs[i];
            }
            b.Quad(c[0], c[1], c[2], c[3], Vec3{0});
        }
}

void RoundedBox(Builder& b) {
    // A chamfered box: inset faces, a bevel strip along every edge and a small triangle at each corner.
    const float h = 0.5f, in = 0.5f - 0.12f;
    // The point of face (axis, sign) nearest the corner with signs (su, sv) on the other two axes.
    auto facePoint = [&](int axis, float s, float su, float sv) {
        Vec3 p;
        p[axis] = s * h;
        p[(axis + 1) % 3] = su * in;
        p[(axis + 2) % 3] = sv * in;
        return p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f})
            b.Quad(facePoint(axis, s, -1, -1), facePoint(axis, s, 1, -1), facePoint(axis, s, 1, 1),
                   facePoint(axis, s, -1, 1), Vec3{0});
    // Edges: along each axis, joining the faces of the two other axes.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                Vec3 corner[2][2];  // [which face][end along axis]
                for (int e = 0; e < 2; ++e) {
                    float sa = e ? 1.0f : -1.0f;
                    Vec3 onU, onV;
                    onU[u] = su * h, onU[v] = sv * in, onU[axis] = sa * in;
                    onV[v] = sv * h, onV[u] = su * in, onV[axis] = sa * in;
                    corner[0][e] = onU;
                    corner[1][e] = onV;
                }
                b.Quad(corner[0][0], corner[0][1], corner[1][1], corner[1][0], Vec3{0});
            }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.Triangle({sx * h, sy * in, sz * in}, {sx * in, sy * h, sz * in}, {sx * in, sy * in, sz * h},
                           Vec3{0});
}

void Plane(Builder& b) {
    // One-sided, facing up: ground, floors, signs laid flat.
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Vec3{0, -1, 0});
}

void Wedge(Builder& b) {
    // Full height at the back (-Z), sloping down to the front edge (+Z): ramps, awnings, steps.
    const float h = 0.5f;
    Vec3 inside{0, -0.2f, -0.2f};
    Vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}, tl{-h, h, -h}, tr{h, h, -h};
    b.Quad(bl, br, fr, fl, inside);  // bottom
    b.Quad(bl, br, tr, tl, inside);  // back
    b.Quad(tl, tr, fr, fl, inside);  // slope
    b.Triangle(bl, fl, tl, inside);
    b.Triangle(br, fr, tr, inside);
}

}  // namespace mesh

MeshData BuildMesh(MeshKey key) {
    mesh::Builder b;
    switch (key.shape) {
        case MeshShape::Box:
            mesh::Box(b);
            break;
        case MeshShape::RoundedBox:
            mesh::RoundedBox(b);
            break;
        case MeshShape::Plane:
            mesh::Plane(b);
            break;
        case MeshShape::Wedge:
            mesh::Wedge(b);
            break;
        case MeshShape::Sphere:
            mesh::Sphere(b, key.segments);
            break;
        case MeshShape::Hemisphere:
            mesh::Hemisphere(b, key.segments);
            break;
        case MeshShape::Capsule:
            mesh::Capsule(b, key.segments);
            break;
        case MeshShape::Cylinder:
            mesh::Cylinder(b, key.segments);
            break;
        case MeshShape::Cone:
            mesh::Cone(b, key.segments);
            break;
        case MeshShape::Torus:
            mesh::Torus(b, key.segments);
            break;
    }
    return b.Finish();
}

const MeshData& CachedMesh(MeshKey key) {
    key.large = false;  // the same triangles either way
    static std::mutex lock;
    static std::map<MeshKey, std::unique_ptr<MeshData>> cache;
    std::lock_guard guard(lock);
    auto& slot = cache[key];
    if (!slot) slot = std::make_unique<MeshData>(BuildMesh(key));
    return *slot;
}

}  // namespace vr
