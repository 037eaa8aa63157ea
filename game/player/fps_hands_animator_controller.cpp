#include "game/player/fps_hands_animator_controller.h"

#include "game/player/player_detection.h"

namespace vr::game {

void FPSHandsAnimatorController::StartHoldingItem() { Set("isHoldingItem", true); }
void FPSHandsAnimatorController::StoptHoldingItem() { Set("isHoldingItem", false); }
void FPSHandsAnimatorController::PlaceItem() {
    if (animator) animator->SetTrigger("Place");
}
void FPSHandsAnimatorController::startThrow() { Set("Throwing", true); }
void FPSHandsAnimatorController::stopThrow() { Set("Throwing", false); }
void FPSHandsAnimatorController::Punching() {
    Set("Punching", true);
    if (animator) animator->Play("Punching");
}
void FPSHandsAnimatorController::ResetPunchAndPunching() {
    Set("Punching", false);
    Set("Punch", false);
}
void FPSHandsAnimatorController::StartWalking() { Set("isWalking", true); }
void FPSHandsAnimatorController::StopWalking() { Set("isWalking", false); }

void FPSHandsAnimatorController::startPlacing() {
    if (PlayerDetection::instance) PlayerDetection::instance->UseItem();
}

void FPSHandsAnimatorController::startThrowingFromPlayer() {
    if (PlayerDetection::instance) PlayerDetection::instance->startThrowing();
}

}  // namespace vr::game
