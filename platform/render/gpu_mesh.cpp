/*
 * Uploads a mesh into its own vertex array and buffers, and aims its per-instance attributes at a
 * batch in a shared instance buffer. Create sets slots 0 to 2 from the mesh's vertices and 3 to 9
 * from the instance buffer, which PointInstancesAt can later re-aim. The struct holds plain GL
 * names and has no destructor: Destroy must be called explicitly, and on one copy only.
 */
#include "platform/render/gpu_mesh.h"

#include <cstddef>

#include "platform/render/render_scene.h"

namespace vr {

namespace {
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
}  // namespace

GpuMesh GpuMesh::Create(const MeshData& data, GLuint instanceBuffer) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, smooth)));
    glGenBuffers(1, &m.indices);
    // The VAO records this binding, so it has to be made while m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // An attribute pointer captures the buffer bound when it is set, so slots 0 to 2 stay on the
    // mesh's vertices after this rebinding.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint slot = 3; slot <= 9; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    m.PointInstancesAt(0);
    glBindVertexArray(0);
    return m;
}

void GpuMesh::PointInstancesAt(size_t firstInstance) const {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    size_t base = firstInstance * sizeof(InstanceData);
    // A matrix attribute takes one slot per column: col 2 goes to slot 5, two Vec4s into the model
    // matrix.
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, model) + col * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, extra)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, lights)));
}

void GpuMesh::Destroy() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vertices) glDeleteBuffers(1, &vertices);
    if (indices) glDeleteBuffers(1, &indices);
    *this = {};
}

}  // namespace vr
