/*
 * Drives the hands' animator and passes animation events back to the game. Most methods only set a
 * parameter or start a state, and these do nothing when there is no animator. The others act on
 * the detector, its picked item and the customer in front, so they depend on what those hold at
 * the moment the clip fires the event.
 */
#include "game/player/fps_hands_animator_controller.h"

#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"

namespace vr::game {

void FPSHandsAnimatorController::Awake() {
    if (!animator)
        if (auto* a = GetComponent<Animator>()) animator = Ref<Animator>(a);
}

void FPSHandsAnimatorController::StartHoldingItem() {
    Set("isHoldingItem", true);
}
void FPSHandsAnimatorController::StoptHoldingItem() {
    Set("isHoldingItem", false);
}
void FPSHandsAnimatorController::PlaceItem() {
    Trigger("Place");
}

// Plays the strike, then reports the use to the quests. The report needs an item, a customer in
// front and a running quest manager; the animation plays regardless.
void FPSHandsAnimatorController::SwingItem() {
    Trigger("Swing");
    PlayState("Swing");
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!detection) return;
    Item* inHand = detection->lastPickedItem.Get();
    Customer* customer = detection->customerInFront.Get();
    if (!inHand || !customer) return;
    // A customer with neither flag set has no message, and then no progress is reported.
    const char* message = customer->isMale ? "He is hurt" : customer->isFemale ? "She is hurt" : nullptr;
    if (!message) return;
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgress(QuestObjectiveType::UseItem, inHand->features, true,
                                                       message);
}

void FPSHandsAnimatorController::startThrow() {
    Set("Throwing", true);
}
void FPSHandsAnimatorController::stopThrow() {
    Set("Throwing", false);
}

// Starting the state directly does not wait for a transition. The flag stays set until one of the
// reset methods clears it.
void FPSHandsAnimatorController::Punch() {
    Set("Punch", true);
    PlayState("Punch");
}

void FPSHandsAnimatorController::Punching() {
    Set("Punching", true);
    PlayState("Punching");
}

// Clears both flags; the two single resets each leave the other flag as it was.
void FPSHandsAnimatorController::ResetPunchAndPunching() {
    Set("Punching", false);
    Set("Punch", false);
}

void FPSHandsAnimatorController::ResetPunching() {
    Set("Punching", false);
}
void FPSHandsAnimatorController::StartWalking() {
    Set("isWalking", true);
}
void FPSHandsAnimatorController::StopWalking() {
    Set("isWalking", false);
}

// Called from the clip, so the tool takes effect when the hand reaches the customer and not when
// the button is pressed.
void FPSHandsAnimatorController::startPlacing() {
    if (PlayerDetection::instance) PlayerDetection::instance->UseItem();
}

// Starts the state directly, where PlaceItem only sets a trigger and leaves the change to the
// controller.
void FPSHandsAnimatorController::PlayPlacingAnimation() {
    PlayState("Place");
}
// The headphones are placed like any other tool; the dance is the customer's.
void FPSHandsAnimatorController::PlayHeadPhoneDance() {
    PlayState("Place");
}
void FPSHandsAnimatorController::ResetPunchBool() {
    Set("Punch", false);
}

void FPSHandsAnimatorController::startThrowingFromPlayer() {
    if (PlayerDetection::instance) PlayerDetection::instance->startThrowing();
}

// Exactly one party gives the tool back. A customer still in front does it; otherwise the hands
// do, by one of two ways, depending on whether the item still counts as in use.
void FPSHandsAnimatorController::returnKnuckleORBoxingGloveFromCustomer() {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!detection) return;
    if (Customer* customer = detection->customerInFront.Get()) {
        customer->ReturnBoxingGloveOrKnuckleInPlayerHand();
    } else if (detection->isUsingItem && detection->lastPickedItem) {
        // The customer went away mid-strike: nobody is left to hand the tool back, so the hands do.
        detection->ReturnItem();
        detection->AfterTaskCompletedAcceptOrRejectPanel();
    } else if (Item* item = detection->lastPickedItem.Get();
               item && !detection->isPickingItem && detection->ItemInHand() &&
               detection->ItemPikPos->transform().GetChild(0) == item->transform()) {
        // The knock-out already let the guard aim, and then the customer went away: the tool is
        // still in his hand with nobody to hand it back.
        item->ReturnToTable();
    }
}

}  // namespace vr::game
