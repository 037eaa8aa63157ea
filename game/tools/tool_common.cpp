/*
 * Gives the tools null-checked access to the guard's PlayerDetection and to the quest manager:
 * without them a lookup yields nullptr and a report does nothing. Tools can therefore chain these
 * calls and test only the customer or hands they get back.
 */
#include "game/tools/tool_common.h"

#include "game/customers/customer.h"
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/tools/iuseable.h"
#include "platform/core/transform.h"

namespace vr::game {

Customer* tools::CustomerInFront() {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    return detection ? detection->customerInFront.Get() : nullptr;
}

FPSHandsAnimatorController* tools::Hands() {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    return detection ? detection->FPSHandsAnimatorController.Get() : nullptr;
}

void tools::ReportUse(Features feature) {
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgress(QuestObjectiveType::UseItem, feature, false, "");
}

void tools::ReportUseFor(const Customer* customer, Features feature) {
    if (customer && (customer->isMale || customer->isFemale)) ReportUse(feature);
}

void tools::Ride(Item& item, GameObject& carrier) {
    item.transform()->SetParent(&carrier.transform(), true);
    // An item without a body is only re-parented.
    if (item.rb) item.rb->isKinematic = true;
}

void tools::HandBackSoon(IUseable& tool) {
    // PlayerDetection::UseItem sets the using state after the tool's move returns.
    tool.Invoke("HandBack", 0.1f, [] {
        // Looked up again when the timer fires, since the guard may have gone in the 0.1 s
        // between; the lambda captures nothing that could go stale.
        PlayerDetection* detection = PlayerDetection::instance.Get();
        if (!detection) return;
        detection->ReturnItem();
        detection->AfterTaskCompletedAcceptOrRejectPanel();
    });
}

}  // namespace vr::game
