/*
 * Composes the shape's matrix so that a unit-box point is scaled first, then rotated, offset and
 * placed in the world.
 */
#include "platform/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace vr {

Mat4 MeshRenderer::ShapeMatrix() const {
    Mat4 m = gameObject()->transform().WorldMatrix();
    m = glm::translate(m, offset);
    if (rotation != Vec3(0)) m = m * glm::mat4_cast(Euler(rotation));
    return glm::scale(m, size);
}

}  // namespace vr
