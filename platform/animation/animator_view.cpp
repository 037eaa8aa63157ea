/*
 * Turns the main camera's pose and lens into six world-space planes, which Look rebuilds only when
 * one of those values or the aspect has changed.
 */
#include "platform/animation/animator_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace vr {

void OriginAndReachScale(const Transform& t, Vec3& origin, float& scale) {
    Vec3 p{0, 0, 0};
    float s = 1;
    for (const Transform* x = &t; x; x = x->parent()) {
        p = x->localPosition + x->localRotation * (x->localScale * p);
        // The product of each level's largest axis bounds the stretch under any rotations: a (1,
        // 2, 1) child under a (3, 1, 1) parent gives 6, though unrotated it stretches by 3 at
        // most.
        s *= std::max({std::abs(x->localScale.x), std::abs(x->localScale.y), std::abs(x->localScale.z)});
    }
    origin = p;
    scale = s;
}

bool AnimatorView::Look(const World& world, float aspect) {
    const Camera* camera = Camera::MainOf(world);
    const bool was = active_;
    active_ = camera != nullptr;
    // Losing the camera counts as a change once. eye_ goes stale, but `was` is false when a camera
    // returns, so the planes are rebuilt then.
    if (!camera) return was;
    Eye eye;
    eye.rotation = camera->transform()->rotation();
    float unused = 0;
    OriginAndReachScale(camera->gameObject()->transform(), eye.position, unused);
    eye.fieldOfView = camera->fieldOfView;
    eye.nearClip = camera->nearClipPlane;
    eye.farClip = camera->farClipPlane;
    eye.aspect = aspect;
    if (was && eye == eye_) return false;
    eye_ = eye;
    // The planes of the camera's projection, inward, through its position; +Z looks forward.
    const Vec3 forward = eye.rotation * kForward, right = eye.rotation * kRight, up = eye.rotation * kUp;
    const float tanV = std::tan(glm::radians(eye.fieldOfView) * 0.5f), tanH = tanV * aspect;
    auto plane = [&](Vec3 n) {
        n = glm::normalize(n);
        return Vec4(n, -glm::dot(n, eye.position));
    };
    // At 90 degrees and aspect 2, tanH is 2: a point 1 ahead and 2 to the left gives 2 - 2 = 0, on
    // this plane.
    frustum_.planes[0] = plane(forward * tanH + right);
    frustum_.planes[1] = plane(forward * tanH - right);
    frustum_.planes[2] = plane(forward * tanV + up);
    frustum_.planes[3] = plane(forward * tanV - up);
    const float along = glm::dot(forward, eye.position);
    frustum_.planes[4] = Vec4(forward, -(along + eye.nearClip));
    frustum_.planes[5] = Vec4(-forward, along + eye.farClip);
    return true;
}

}  // namespace vr
