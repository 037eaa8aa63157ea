#include "game/player/player_detection.h"

#include "game/player/fps_hands_animator_controller.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace vr::game {

void PlayerDetection::Awake() {
    // A second detector leaves the first in the slot and lives on beside it.
    if (!instance) instance = Self<PlayerDetection>();
}

void PlayerDetection::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void PlayerDetection::Start() {
    if (!cam) cam = Camera::Main();
    physics_ = world().GetSystem<PhysicsSystem>();
    isDetecting = true;
}

void PlayerDetection::Update() {
    if (isUsingItem) return;
    if (isDetecting) {
        DetectItem();
    } else if (isPickingItem) {
        DetectThrowPoint();
        DetectCustomer();
    }
}

bool PlayerDetection::CastAim(uint32_t layerMask) {
    if (!cam || !physics_) return false;
    ray = cam->ScreenCentreRay();
    // Cast every frame, mostly along the same line while the guard holds still: what moved since
    // the last physics step shows at the next one, a frame late at most.
    return physics_->RaycastRecent(ray.origin, cam->transform()->forward(), hit, maxDistance, layerMask);
}

void PlayerDetection::SetCrosshair(Color c) {
    if (Crosshair_Img) Crosshair_Img->SetColor(c);
}

// ---- items on the table ------------------------------------------------------------------------

void PlayerDetection::DetectItem() {
    if (CastAim(static_cast<uint32_t>(itemLayer)) && hit.gameObject && hit.gameObject->CompareTag("Item"))
        HandleItemDetection(&hit.gameObject->transform());
    else
        ResetDetectionUI();
}

void PlayerDetection::HandleItemDetection(Transform* detectedItem) {
    if (!detectedItem) return;
    ItemPiked = Ref<GameObject>(detectedItem->gameObject());
    SetCrosshair(kOnTarget);
    ItemPikBtnStatus(true);
    if (auto* outline = detectedItem->gameObject()->GetComponent<Outline>()) {
        // The aim went straight from one tool to the next: only the one aimed at now is outlined.
        if (lastPickedItem_Outline && lastPickedItem_Outline != outline)
            lastPickedItem_Outline->SetEnabled(false);
        outline->SetEnabled(true);
        lastPickedItem_Outline = Ref<Outline>(outline);
    }
}

void PlayerDetection::ResetDetectionUI() {
    // While aiming, the last item found stays named: a throw ordered meanwhile still launches it.
    if (isPickingItem) ItemPiked = nullptr;
    SetCrosshair(kNeutral);
    ItemPikBtnStatus(false);
    if (lastPickedItem_Outline) lastPickedItem_Outline->SetEnabled(false);
}

// ---- the customer in front ---------------------------------------------------------------------

void PlayerDetection::DetectCustomer() {
    if (!CastAim(static_cast<uint32_t>(customerLayer))) {
        if (lastDetectedCustomer) ResetCustomerDetectionUI();
        BtnStatus(false, ItemUseBtn.Get());
        SetCrosshair(kNeutral);
        return;
    }
    if (hit.gameObject && hit.gameObject->CompareTag("Customer"))
        HandleCustomerDetection(&hit.gameObject->transform());
}

void PlayerDetection::HandleCustomerDetection(Transform* detectedCustomer) {
    if (!detectedCustomer) return;
    auto* customer = detectedCustomer->gameObject()->GetComponent<Customer>();
    if (!customer || !customer->IsBreathingIdlePlaying()) return;
    customerInFront = Ref<Customer>(customer);
    SetCrosshair(kOnTarget);
    BtnStatus(true, ItemUseBtn.Get());
}

void PlayerDetection::ResetCustomerDetectionUI() {
    lastDetectedCustomer = nullptr;
    SetCrosshair(kNeutral);
    BtnStatus(false, ItemUseBtn.Get());
}

void PlayerDetection::DetectThrowPoint() {
    hitPoint = CastAim(kDefaultRaycastLayers) ? hit.point : Vec3{0, 0, 0};
}

// ---- buttons -----------------------------------------------------------------------------------

void PlayerDetection::BtnStatus(bool enable, GameObject* btn) {
    if (btn) btn->SetActive(enable);
}

void PlayerDetection::ItemPikBtnStatus(bool enable) {
    BtnStatus(enable, ItemPikBtn.Get());
}

void PlayerDetection::ItemThrowBtnStatus(bool enable) {
    BtnStatus(enable, ItemThrowBtn.Get());
}

void PlayerDetection::TurnOnUseAndThrowBtn(bool value) {
    BtnStatus(value, ItemThrowBtn.Get());
    BtnStatus(value, ItemUseBtn.Get());
}

void PlayerDetection::PunchBtnOn() {
    Invoke("OnPunchBtn", kPunchBtnDelay, [this] { OnPunchBtn(); });
}

void PlayerDetection::OnPunchBtn() {
    BtnStatus(true, punchBtn.Get());
}

// A pending OnPunchBtn is left alone on purpose: the button comes back when it runs.
void PlayerDetection::PunchBtnOff() {
    BtnStatus(false, punchBtn.Get());
}

void PlayerDetection::PlayerWalk(bool enable) {
    if (!FPSHandsAnimatorController) return;
    if (enable)
        FPSHandsAnimatorController->StartWalking();
    else
        FPSHandsAnimatorController->StopWalking();
}

bool PlayerDetection::IsStrikeTool(Features f) {
    return f == Features::BoxingGlove || f == Features::Knucle || f == Features::BaseballBat;
}

// The ball, not the bat: the bat is swung through the hands' animation.
bool PlayerDetection::IsDirectUseTool(Features f) {
    return f == Features::BoxingGlove || f == Features::BaseBall || f == Features::Knucle;
}

}  // namespace vr::game
