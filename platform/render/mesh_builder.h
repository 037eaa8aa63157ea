#pragma once
// Builds the low-poly shapes described in mesh_renderer.h, and caches each (shape, segments) once.
#include "platform/render/mesh_data.h"

namespace vr {

// A new mesh for the key (already normalised by MeshKeyFor).
MeshData BuildMesh(MeshKey key);

// The shared copy, built on first use. Stays valid for the life of the process.
const MeshData& CachedMesh(MeshKey key);

// Internal pieces, one per file group.
namespace mesh {
// Collects faces; orients each one away from an interior point so builders need not track winding.
class Builder {
public:
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside);  // a-b-c-d around the rim, planar
    // Fills in the smooth normals and hands the mesh over.
    MeshData Finish();

private:
    MeshData data_;
};

void Box(Builder& b);
void RoundedBox(Builder& b);
void Plane(Builder& b);
void Wedge(Builder& b);
void Sphere(Builder& b, int segments);
void Hemisphere(Builder& b, int segments);
void Capsule(Builder& b, int segments);
void Cylinder(Builder& b, int segments);
void Cone(Builder& b, int segments);
void Torus(Builder& b, int segments);
}  // namespace mesh

}  // namespace vr
