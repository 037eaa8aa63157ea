/*
 * Plays the state named opposite to the move and leaves only the arrow leading back; unset
 * references are skipped.
 */
#include "game/menus/club_selection.h"

namespace vr::game {

void ClubSelection::MoveLeft() {
    if (clubAnmiator) clubAnmiator->Play("Right");
    if (rightBtn) rightBtn->SetActive(false);
    if (leftBtn) leftBtn->SetActive(true);
}

void ClubSelection::MoveRight() {
    if (clubAnmiator) clubAnmiator->Play("Left");
    if (rightBtn) rightBtn->SetActive(true);
    if (leftBtn) leftBtn->SetActive(false);
}

}  // namespace vr::game
