/*
 * A forward-only state machine polled each frame: the active flags of the two hint objects are its
 * input as well as its output, and PlayerDetection reports how far the player has got. The step
 * never moves back, so a hint switched on again after Done is left alone.
 */
#include "game/state/hint_steps.h"

#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/tools/body_scanner.h"

namespace vr::game {

bool HintSteps::Aimed() {
    PlayerDetection* d = PlayerDetection::instance.Get();
    return d && (d->isPickingItem || (d->ItemPikBtn && d->ItemPikBtn->activeSelf()));
}

bool HintSteps::ScannerInHand() {
    PlayerDetection* d = PlayerDetection::instance.Get();
    return d && d->isPickingItem && d->lastPickedItem &&
           d->lastPickedItem->gameObject()->GetComponent<BodyScanner>();
}

void HintSteps::LateUpdate() {
    if (!started_) {
        // Run on the first frame, after every Start: the pick hint waits its turn.
        started_ = true;
        pickPending_ = Shown(pickHint);
        Hide(pickHint);
    }
    // Checked in every step, so picking up the scanner while the aim hint still shows cancels the
    // pick hint for good.
    if (ScannerInHand()) pickPending_ = false;
    switch (step_) {
        case Step::Aim:
            if (Shown(aimHint) && !Aimed()) return;
            Hide(aimHint);
            step_ = Step::Pick;
            if (pickPending_ && pickHint) pickHint->SetActive(true);
            // If no pick hint came up, Pick passes straight to Done in this same frame.
            [[fallthrough]];
        case Step::Pick:
            if (Shown(pickHint) && !ScannerInHand()) return;
            Hide(pickHint);
            step_ = Step::Done;
            return;
        case Step::Done:
            return;
    }
}

}  // namespace vr::game
