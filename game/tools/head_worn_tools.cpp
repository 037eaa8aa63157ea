/*
 * Gives six tools one shared move: each class passes HeadWornMove its own customer reaction and a
 * remark. The move finds the customer through PlayerDetection, starts the reaction and then
 * reports the use to the quest manager. Nothing here moves the tool or frees the guard's hands.
 */
#include "game/tools/head_worn_tools.h"

#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"

namespace vr::game {

void tools::HeadWornMove(IUseable& tool, void (Customer::*reaction)(), const char* remark) {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    Customer* customer = detection ? detection->customerInFront.Get() : nullptr;
    // With no customer in front there is neither a reaction nor a quest report.
    if (!customer) return;
    (customer->*reaction)();
    // The reaction is already running here, so a missing Item or a customer of neither sex only
    // skips the report.
    Item* item = tool.GetComponent<Item>();
    if (!item || (!customer->isMale && !customer->isFemale)) return;
    // The quest manager reads neither the flag nor the remark.
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgress(QuestObjectiveType::UseItem, item->features, false,
                                                       remark);
}

void HeadPhone::HeadPhoneOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartHeadPhoneDance, "Music on");
}

void FaceLock::FaceLockOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartFacelockDance, "Face locked");
}

void HorseFace::HorseFaceOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartHorseFaceDance, "Horse mask on");
}

void DrunkMeter::DrunkMetereOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartDrunkMeterDance, "Breath checked");
}

void FeverChck::FeverCheckOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartFeverCheckDance, "Fever checked");
}

void Helmet::HelmetOnThePlayersHead() {
    tools::HeadWornMove(*this, &Customer::StartHelmetDance, "Helmet on");
}

}  // namespace vr::game
