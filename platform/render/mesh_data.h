#pragma once
// CPU-side triangle meshes for the procedural shapes, flat-shaded: every face has its own vertices.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace vr {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  // the face's normal (flat shading)
    // Where the outline hull grows: the average of the faces meeting here, long enough that
    // each of them moves out by at least one unit (at most three).
    Vec3 smooth;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; front faces wind so that cross(b - a, c - a) points out
};

// Which cached mesh a renderer uses: shapes without round parts ignore `segments`.
// `large` does not change the mesh: it sorts the walls, floors and road after everything else,
// so where smaller things stand in front the depth test spares those pixels (llvmpipe pays for
// every one it shades).
struct MeshKey {
    bool large = false;
    MeshShape shape = MeshShape::Box;
    int segments = 0;
    bool operator==(const MeshKey&) const = default;
    auto operator<=>(const MeshKey&) const = default;
};

// Shapes longer than this (metres, along any axis) count as large.
constexpr float kLargeShape = 2.5f;

MeshKey MeshKeyFor(MeshShape shape, int segments);

}  // namespace vr
