/*
 * Gives the target the opposite of this object's state, whatever it was before.
 */
#include "game/menus/hide_while_shown.h"

namespace vr::game {

void HideWhileShown::OnEnable() {
    if (target) target->SetActive(false);
}

void HideWhileShown::OnDisable() {
    if (target) target->SetActive(true);
}

}  // namespace vr::game
