/*
 * Steers the guard's view and clicks on-screen buttons for a scripted player. Attach must have
 * found the active first-person rig before TurnToward can move it; TurnToward then takes one
 * limited step per call, aiming from the detector's camera. Press and Shown need no rig and work
 * on the button object they are given.
 */
#include "game/player/autoplay_guard.h"

#include <algorithm>
#include <cmath>

#include "game/player/player_detection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/ui/button.h"

namespace vr::game {

namespace {
// Gives the short way round: from yaw 170 to -170 the raw difference is -340, which becomes 20.
float Wrap180(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}
}  // namespace

bool AutoplayGuard::Attach(World& world) {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!detection || !detection->cam || !detection->gameObject()->activeInHierarchy()) return false;
    if (rig_ && rig_->gameObject()->activeInHierarchy()) return true;
    rig_ = nullptr;
    for (const auto& o : world.Objects())
        if (o->IsAlive() && o->activeInHierarchy())
            if (auto* rig = o->GetComponent<FirstPersonController>()) {
                rig_ = rig;
                break;
            }
    return rig_ != nullptr;
}

bool AutoplayGuard::TurnToward(Vec3 point, float dt) {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!rig_ || !detection || !detection->cam) return false;
    const Vec3 eye = detection->cam->transform()->position();
    const Vec3 d = point - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point at the eye itself gives no direction, so it counts as reached.
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) return true;
    // Yaw about +Y from +Z; a positive pitch looks down.
    const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
    const float wantPitch = -glm::degrees(std::atan2(d.y, flat));
    const float dyaw = Wrap180(wantYaw - rig_->yaw());
    const float dpitch = wantPitch - rig_->pitch();
    const float step = kTurnRate * dt;
    rig_->Look(std::clamp(dyaw, -step, step), std::clamp(dpitch, -step, step));
    // Judged on the error from before this call's turn: 3 degrees off returns false even when the
    // step covers it, and a later call reports the arrival.
    return std::abs(dyaw) <= kOnTarget && std::abs(dpitch) <= kOnTarget;
}

bool AutoplayGuard::Shown(GameObject* button) {
    return button && button->activeInHierarchy();
}

bool AutoplayGuard::Press(GameObject* button) {
    if (!Shown(button)) return false;
    Button* b = button->GetComponent<Button>();
    if (!b || !b->IsInteractable()) return false;
    b->Click();
    return true;
}

}  // namespace vr::game
