#include "platform/render/world_geometry.h"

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

void WorldGeometry::Append(const std::vector<MeshBatch>& batches, bool outlines, const Vec3* eye) {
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
            const float flip = mirrored ? -1.0f : 1.0f;
            const auto base = static_cast<uint32_t>(vertices_.size());
            for (const MeshVertex& v : mesh.vertices) {
                Vec3 p = Vec3(d.model * Vec4(v.position, 1.0f));
                if (outlines) {
                    // Out by the width in metres along the grown normal, further at sharp corners.
                    Vec3 grow = cof * v.smooth;
                    float len = glm::length(grow);
                    if (len > 1e-8f) p += grow * (flip * d.extra.w * glm::length(v.smooth) / len);
                }
                Vec3 n = cof * v.normal * flip;
                float nn = glm::dot(n, n);
                n = nn > 1e-16f ? n / std::sqrt(nn) : Vec3(0, 1, 0);
                vertices_.push_back({p, n, d.color, d.extra, d.lights});
            }
            const bool cull = eye && !plane;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                uint32_t a = base + mesh.indices[i], c1 = base + mesh.indices[i + 1],
                         c2 = base + mesh.indices[i + 2];
                if (mirrored) std::swap(c1, c2);
                if (cull) {
                    // Faces are flat, so any corner's normal is the face's.
                    const WorldVertex& va = vertices_[a];
                    bool facing = glm::dot(va.normal, *eye - va.position) > 0;
                    if (facing == outlines) continue;
                }
                indices_.insert(indices_.end(), {a, c1, c2});
            }
        }
        const size_t count = indices_.size() - rangeStart;
        if (count == 0) continue;
        if (ranges_.size() > firstRange && ranges_.back().twoSided == plane &&
            ranges_.back().firstIndex + ranges_.back().count == rangeStart)
            ranges_.back().count += count;
        else
            ranges_.push_back({rangeStart, count, plane});
    }
}

}  // namespace vr
