/*
 * Keeps the enabled cameras in one shared list, picks the one to draw with, and derives matrices
 * and viewport conversions from its transform. The list holds raw pointers, so OnDisable must run
 * before a camera is destroyed. Viewport coordinates go from 0 to 1 across the view.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/game_object.h"

namespace vr {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

namespace {
// Active, enabled, highest depth, the latest of equals; among one world's cameras when given one.
Camera* Drawing(const World* world) {
    Camera* best = nullptr;
    for (Camera* c : Enabled())
        if ((!world || &c->world() == world) && c->isActiveAndEnabled() && (!best || c->depth >= best->depth))
            best = c;
    return best;
}
}  // namespace

Camera* Camera::Main() {
    return Drawing(nullptr);
}

Camera* Camera::MainOf(const World& world) {
    return Drawing(&world);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = gameObject()->transform();
    // World to camera space, then flip Z so that the left-handed +Z forward becomes GL's -Z.
    Mat4 worldToCam = glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * worldToCam;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(Vec2 vp, float aspect) const {
    const Transform& t = gameObject()->transform();
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane z = 1: with a 90 degree field of view and aspect 2, vp (1, 0.5) gives
    // (2, 0, 1).
    Vec3 local{(vp.x * 2 - 1) * tanHalf * aspect, (vp.y * 2 - 1) * tanHalf, 1.0f};
    Vec3 dir = glm::normalize(t.rotation() * local);
    // nearClipPlane is measured along the ray, so off-centre origins lie slightly before the near
    // plane.
    return {t.position() + dir * nearClipPlane, dir};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
    const Transform& t = gameObject()->transform();
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection; this avoids dividing by almost zero.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, 0};
    float x = local.x / (local.z * tanHalf * aspect);
    float y = local.y / (local.z * tanHalf);
    // Behind the camera z is negative and x and y come out mirrored, so check z first.
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

}  // namespace vr
