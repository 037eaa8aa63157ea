/*
 * Plays the door's open or close state as tagged customers cross its trigger; other colliders are
 * ignored.
 */
#include "game/customers/casino_door_open_close.h"

#include "game/customers/customer_trigger.h"
#include "game/state/gameplay_manager.h"
#include "platform/services/ad_service.h"

namespace vr::game {

void CasinoDoorOpenClose::OnTriggerEnter(Collider* other) {
    if (!IsTaggedCustomer(other)) return;
    // The play-ad restart belongs to this request, so without an ad service neither happens, yet
    // the door still opens.
    if (AdService::instance) {
        AdService::instance->ShowInterstitial();
        if (GameplayManager::instance) GameplayManager::instance->RestartPlayAd();
    }
    if (casinoDoorAnimator) casinoDoorAnimator->Play("CasinoDoorOpen");
}

void CasinoDoorOpenClose::OnTriggerExit(Collider* other) {
    if (!IsTaggedCustomer(other)) return;
    if (casinoDoorAnimator) casinoDoorAnimator->Play("CasinoDoorClose");
}

}  // namespace vr::game
