/*
 * Bakes batches of placed meshes into world-space vertices, triangle indices and the ranges to
 * draw them by. Each instance's vertices go in first, then its triangles are filtered by facing
 * and by screen window, and whatever vertices lost their last triangle are squeezed out before the
 * next instance starts. That order matters: the compaction step can only renumber the instance at
 * the tail of the lists. The scratch vectors are members so their storage is reused from one
 * instance to the next.
 */
#include "platform/render/world_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/mesh_builder.h"

namespace vr {

void WorldGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    ranges_.clear();
}

void WorldGeometry::Build(const std::vector<MeshBatch>& batches, bool outlines, const Vec3* eye) {
    Clear();
    Append(batches, outlines, eye);
}

void WorldGeometry::Append(const std::vector<MeshBatch>& batches, bool outlines, const Vec3* eye,
                           const ScreenWindow* window) {
    // Ranges from here on belong to this call; the merge below never reaches an earlier one, even
    // when the indices touch, so each appended set can be drawn apart.
    const size_t firstRange = ranges_.size();
    for (const MeshBatch& b : batches) {
        const bool plane = b.key.shape == MeshShape::Plane;
        if (outlines && plane) continue;
        const MeshData& mesh = CachedMesh(b.key);
        const size_t rangeStart = indices_.size();
        for (const InstanceData& d : b.instances) {
            const glm::mat3 m(d.model);
            // Cofactor matrix: the normal matrix up to scale, fine with non-uniform sizes.
            const glm::mat3 cof(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
            // A mirrored shape turns its faces inside out: flip normals and winding back.
            const bool mirrored = glm::dot(m[0], cof[0]) < 0;
            // A mirrored matrix has a negative determinant, which makes the cofactor vectors point
            // inward; multiplying by -1 turns them out again.
            const float flip = mirrored ? -1.0f : 1.0f;
            const auto base = static_cast<uint32_t>(vertices_.size());
            for (const MeshVertex& v : mesh.vertices) {
                Vec3 p = Vec3(d.model * Vec4(v.position, 1.0f));
                if (outlines) {
                    // Out by the width in metres along the grown normal, further at sharp corners.
                    Vec3 grow = cof * v.smooth;
                    float len = glm::length(grow);
                    // The step is a unit direction times the width times the length of `smooth`:
                    // width 0.02 with a length of 1.5 moves the corner 0.03. A vertex whose grown
                    // normal is nearly zero stays put, which also avoids dividing by zero.
                    if (len > 1e-8f) p += grow * (flip * d.extra.w * glm::length(v.smooth) / len);
                }
                Vec3 n = cof * v.normal * flip;
                float nn = glm::dot(n, n);
                // A shape squashed flat can leave no usable normal; straight up stands in for it.
                n = nn > 1e-16f ? n / std::sqrt(nn) : Vec3(0, 1, 0);
                vertices_.push_back({p, n, d.color, d.extra, d.lights});
            }
            const bool cull = eye && !plane;
            const size_t firstIndex = indices_.size();
            bool culled = false;
            if (window) {
                screen_.clear();
                for (size_t k = base; k < vertices_.size(); ++k) {
                    const Vec4 c = window->viewProj * Vec4(vertices_[k].position, 1.0f);
                    // The last component marks corners in front of the eye; the others are not
                    // divided, as their w is zero, tiny or negative.
                    screen_.push_back(c.w > 1e-4f ? Vec4(c.x / c.w, c.y / c.w, 0, 1) : Vec4(0));
                }
            }
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                uint32_t a = base + mesh.indices[i], c1 = base + mesh.indices[i + 1],
                         c2 = base + mesh.indices[i + 2];
                if (mirrored) std::swap(c1, c2);
                if (cull) {
                    // Faces are flat, so any corner's normal is the face's.
                    const WorldVertex& va = vertices_[a];
                    bool facing = glm::dot(va.normal, *eye - va.position) > 0;
                    // Solid shapes drop triangles facing away, hulls drop those facing the eye:
                    // one comparison covers both.
                    if (facing == outlines) {
                        culled = true;
                        continue;
                    }
                }
                if (window) {
                    const Vec4 &sa = screen_[a - base], &sb = screen_[c1 - base], &sc = screen_[c2 - base];
                    // A triangle goes only if all three corners are in front and its box lies
                    // wholly past one edge: with x0 = -1, corners at x = -1.5, -1.3 and -1.1 are
                    // dropped, while one touching -1 stays.
                    if (sa.w > 0 && sb.w > 0 && sc.w > 0 &&
                        (std::max({sa.x, sb.x, sc.x}) < window->x0 ||
                         std::min({sa.x, sb.x, sc.x}) > window->x1 ||
                         std::max({sa.y, sb.y, sc.y}) < window->y0 ||
                         std::min({sa.y, sb.y, sc.y}) > window->y1))
                        continue;
                }
                indices_.insert(indices_.end(), {a, c1, c2});
            }
            // Faces have corners of their own, so those turned away leave vertices nothing uses:
            // they would only be copied to the driver and held there.
            if (window || culled) Compact(base, firstIndex);
        }
        const size_t count = indices_.size() - rangeStart;
        if (count == 0) continue;
        // Two solid batches of 36 and 60 indices become one range of 96; a plane after them opens
        // its own.
        if (ranges_.size() > firstRange && ranges_.back().twoSided == plane &&
            ranges_.back().firstIndex + ranges_.back().count == rangeStart)
            ranges_.back().count += count;
        else
            ranges_.push_back({rangeStart, count, plane});
    }
}

// With base 100, indices 103, 101, 103 become 100, 101, 100 and the vertices end at 102. If no
// index survived, the instance's vertices all go.
void WorldGeometry::Compact(uint32_t base, size_t firstIndex) {
    remap_.assign(vertices_.size() - base, -1);
    // Vertices are rewritten in place, so a slot may be overwritten before its old content is
    // needed; reads come from this copy.
    spare_.assign(vertices_.begin() + base, vertices_.end());
    uint32_t next = base;
    for (size_t i = firstIndex; i < indices_.size(); ++i) {
        int32_t& to = remap_[indices_[i] - base];
        if (to < 0) {
            to = static_cast<int32_t>(next);
            vertices_[next++] = spare_[indices_[i] - base];
        }
        indices_[i] = static_cast<uint32_t>(to);
    }
    vertices_.resize(next);
}

}  // namespace vr
