#include "game/player/approve_or_reject_panel_switch.h"

#include "game/customers/customer_manager.h"
#include "game/player/player_detection.h"

namespace vr::game {

namespace {
constexpr float kArrived = 0.1f;
}  // namespace

Customer* ApproveOrRejectPanelSwitch::ReadyCustomer() {
    CustomerManager* manager = CustomerManager::instance.Get();
    Customer* c = manager ? manager->firstCustomer.Get() : nullptr;
    if (!c || !c->gameObject()->activeInHierarchy() || c->isAccepeted || c->isRejected) return nullptr;
    // Arrived: a customer also idles the moment it is created, far down the street.
    GameObject* spot = manager->playerPosition.Get();
    if (spot && glm::length(c->transform()->position() - spot->transform().position()) > kArrived)
        return nullptr;
    return c->IsBreathingIdlePlaying() ? c : nullptr;
}

void ApproveOrRejectPanelSwitch::Update() {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (!detection) return;
    Customer* ready = ReadyCustomer();
    if (ready && decided_ == ready) ready = nullptr;
    if (ready && !detection->isUsingItem)
        detection->TurnOnApproveOrRejectPanel();
    else
        PlayerDetection::BtnStatus(false, detection->ApproveOrRejectPanel.Get());
}

void ApproveOrRejectPanelSwitch::OnVerdictPressed() {
    // With nobody ready the press decided nothing: the panel stays as it was.
    Customer* ready = ReadyCustomer();
    if (!ready || decided_ == ready) return;
    decided_ = Ref<Customer>(ready);
    if (PlayerDetection* detection = PlayerDetection::instance.Get())
        PlayerDetection::BtnStatus(false, detection->ApproveOrRejectPanel.Get());
}

}  // namespace vr::game
