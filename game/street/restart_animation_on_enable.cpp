/*
 * Rebinds on every enable and does nothing on an object without an Animator.
 */
#include "game/street/restart_animation_on_enable.h"

#include "platform/animation/animator.h"

namespace vr::game {

void RestartAnimationOnEnable::OnEnable() {
    if (auto* animator = GetComponent<Animator>()) animator->Rebind();
}

}  // namespace vr::game
