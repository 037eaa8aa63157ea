#pragma once
// A cached mesh on the GPU and the instance attributes that point into the frame's instance buffer.
#include <epoxy/gl.h>

#include "platform/render/mesh_data.h"

namespace vr {

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;

    // Uploads the mesh; its instance slots read from `instanceBuffer`.
    static GpuMesh Create(const MeshData& data, GLuint instanceBuffer);
    // Points the instance slots at the batch starting `firstInstance` entries into the buffer.
    // Expects this mesh's VAO and the instance buffer bound (GL 3.3 has no base-instance draws).
    void PointInstancesAt(size_t firstInstance) const;
    void Destroy();
};

}  // namespace vr
