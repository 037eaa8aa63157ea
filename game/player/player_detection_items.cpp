// The guard's item actions: pick, throw, punch, use, return and release.
#include "game/customers/customer_manager.h"
#include "game/player/fps_hands_animator_controller.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/gameplay_manager.h"

namespace vr::game {

namespace {
bool HasComponentNamed(const GameObject& go, std::string_view type) {
    for (auto& c : go.components())
        if (c->TypeName() == type) return true;
    return false;
}
}  // namespace

void PlayerDetection::PikBox() {
    if (!ItemPiked) return;
    isDetecting = false;
    isPickingItem = true;
    if (FPSHandsAnimatorController) {
        FPSHandsAnimatorController->StartHoldingItem();
        FPSHandsAnimatorController->ResetPunchAndPunching();
    }
    Item* item = ItemPiked->GetComponent<Item>();
    lastPickedItem = item ? Ref<Item>(item) : Ref<Item>();
    if (item && IsStrikeTool(item->features)) boxingKnuckleORBatIsPicked = true;
    if (auto* outline = ItemPiked->GetComponent<Outline>()) outline->SetEnabled(false);
    ItemPikBtnStatus(false);
    SetCrosshair(kNeutral);
    if (item && ItemPikPos) item->PikBox(&ItemPikPos->transform());
    ItemThrowBtnStatus(true);
    if (ItemPiked && HasComponentNamed(*ItemPiked, "BodyScanner")) {
        GameplayManager* gm = GameplayManager::instance.Get();
        if (gm && gm->scannerArrow) gm->scannerArrow->SetActive(false);
    }
    if (item && AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgress(QuestObjectiveType::PickItem, item->features, false,
                                                       "");
}

void PlayerDetection::ThrowBox() {
    if (!isPickingItem || !ItemPiked) return;
    isDetecting = true;
    isPickingItem = false;
    BtnStatus(false, ItemThrowBtn.Get());
    BtnStatus(false, ItemUseBtn.Get());
    SetCrosshair(kNeutral);
    if (FPSHandsAnimatorController) FPSHandsAnimatorController->startThrow();
    PunchBtnOn();
    lastPickedItem = nullptr;
}

// The moment the throw animation lets go of the item.
void PlayerDetection::startThrowing() {
    // The held item leaves the hand. The aim runs again from the throw order on, so the item ray may
    // have found a tool on the table since: that one stays where it lies.
    Item* item =
        ItemInHand() ? ItemPikPos->transform().GetChild(0)->gameObject()->GetComponent<Item>() : nullptr;
    if (!item && ItemPiked) item = ItemPiked->GetComponent<Item>();
    if (!item) return;
    Vec3 point = throwinPos ? throwinPos->transform().position() : Vec3{0, 0, 0};
    item->ThrowBox(point, throwForce);
}

void PlayerDetection::Punching() {
    PunchBtnOff();
    CustomerManager* manager = CustomerManager::instance.Get();
    // By name: the hit reactions belong to the customer's own reaction code.
    if (manager && manager->firstCustomer) manager->firstCustomer->gameObject()->SendMessage("ReceiveHit");
    if (FPSHandsAnimatorController) FPSHandsAnimatorController->Punching();
}

void PlayerDetection::startUsingItem() {
    if (!lastPickedItem) return;
    if (IsDirectUseTool(lastPickedItem->features))
        UseItem();
    else if (FPSHandsAnimatorController)
        FPSHandsAnimatorController->PlaceItem();
}

bool PlayerDetection::ItemInHand() const {
    return ItemPikPos && ItemPikPos->transform().childCount() > 0;
}

void PlayerDetection::UseItem() {
    if (isPickingItem && ItemInHand()) {
        Item* item = ItemPikPos->transform().GetChild(0)->gameObject()->GetComponent<Item>();
        auto self = Self<PlayerDetection>();
        // The tool's whole immediate effect runs here; a stamp already returns itself.
        if (item)
            item->UseItem([self] {
                if (self) self->ReturnItem();
            });
        BtnStatus(false, ItemThrowBtn.Get());
        BtnStatus(false, ItemUseBtn.Get());
        SetCrosshair(kNeutral);
        isUsingItem = true;
        PunchBtnOff();
    }
    // A strike gives the guard back his hands well within the second, so he may hold another tool by
    // then, or this one again: the late return is for this use's tool, as it was left by the use.
    lastUsed_ = lastPickedItem;
    lastUsedPicks_ = lastUsed_ ? lastUsed_->picks() : 0;
    Invoke("CheckIfLastItemWasBaseBall", kBaseBallCheckDelay,
           [this, used = lastUsed_, picks = lastUsedPicks_] { ReturnDirectUseTool(used, picks); });
}

void PlayerDetection::CheckIfLastItemWasBaseBall() {
    if (lastUsed_)
        ReturnDirectUseTool(lastUsed_, lastUsedPicks_);
    else if (lastPickedItem)
        ReturnDirectUseTool(lastPickedItem, lastPickedItem->picks());
}

void PlayerDetection::ReturnDirectUseTool(const Ref<Item>& used, unsigned picksAtUse) {
    if (!used || !IsDirectUseTool(used->features)) return;
    // Picked up again since: in his hand, thrown or already back, it follows that pick now. Taking it
    // out of his hand would leave him holding nothing with no way back to aiming.
    if (used->picks() != picksAtUse) return;
    if (isPickingItem && lastPickedItem == used) {
        // Still held from that use: the tool and his hands both return. Held but never used: his to use.
        if (isUsingItem) ReturnItem();
        return;
    }
    used->ReturnToTable();
}

void PlayerDetection::ReturnItem() {
    if (isPickingItem && lastPickedItem) {
        lastPickedItem->ReturnToTable();
        BtnStatus(false, ItemThrowBtn.Get());
        BtnStatus(false, ItemUseBtn.Get());
        isUsingItem = false;
        isDetecting = true;
        isPickingItem = false;
        if (FPSHandsAnimatorController) FPSHandsAnimatorController->StoptHoldingItem();
        PunchBtnOn();
    }
    isUsingItem = false;
}

void PlayerDetection::ReleaseHandFromItem() {
    if (isPickingItem && lastPickedItem) {
        BtnStatus(false, ItemThrowBtn.Get());
        BtnStatus(false, ItemUseBtn.Get());
        isUsingItem = false;
        isDetecting = true;
        isPickingItem = false;
        if (FPSHandsAnimatorController) FPSHandsAnimatorController->StoptHoldingItem();
    }
    isUsingItem = false;
}

void PlayerDetection::ResetUsingItemBool() {
    isUsingItem = false;
}

void PlayerDetection::ResetUseBool(bool value) {
    isUsingItem = value;
}

}  // namespace vr::game
