#pragma once
// The guard's eye and the coordinator of his hands. Each frame it casts the aim ray through the
// crosshair: with empty hands it looks for tools on the table and offers the pick button, with a
// tool in hand it looks for the customer in front and offers the use button. It owns the context
// buttons and the three state flags (aiming, holding, using) that items, tools and customers read.
#include <cstdint>

#include "game/customers/customer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/image.h"

namespace vr {
class PhysicsSystem;
}

namespace vr::game {

class Item;
class FPSHandsAnimatorController;

class PlayerDetection : public Component {
public:
    static inline Ref<PlayerDetection> instance;

    static constexpr Color kNeutral{1, 1, 1, 1};
    static constexpr Color kOnTarget{0, 1, 0, 1};
    static constexpr float kPunchBtnDelay = 0.5f;
    static constexpr float kBaseBallCheckDelay = 1.0f;
    static constexpr float kVerdictDelay = 2.0f;

    float maxDistance = 2;
    Ray ray{};
    RaycastHit hit{};
    // Taken from the scene's main camera at start unless authored (the cutscene's camera may be
    // the one drawing then).
    Ref<Camera> cam;
    Ref<Outline> lastPickedItem_Outline;

    Ref<Item> lastPickedItem;
    Ref<vr::game::FPSHandsAnimatorController> FPSHandsAnimatorController;
    Ref<GameObject> ItemPikPos;  // hand anchor
    Ref<GameObject> ItemPiked;   // the item the item ray last found
    Ref<GameObject> throwinPos;
    float throwForce = 0;
    int itemLayer = 0;      // layer mask
    int customerLayer = 0;  // layer mask
    Vec3 hitPoint{0, 0, 0};

    Ref<Image> Crosshair_Img;
    Ref<GameObject> ItemPikBtn;
    Ref<GameObject> ItemThrowBtn;
    Ref<GameObject> ItemUseBtn;
    Ref<GameObject> Attack_Hand;
    Ref<GameObject> Grab_Hand;
    Ref<GameObject> Hint_Hand;
    Ref<GameObject> punchBtn;
    Ref<GameObject> jumpBtn;
    Ref<GameObject> joystick;
    Ref<GameObject> ApproveOrRejectPanel;

    bool isDetecting = false;
    bool isPickingItem = false;
    bool isUsingItem = false;
    bool boxingKnuckleORBatIsPicked = false;
    Ref<Customer> customerInFront;
    Ref<Customer> lastDetectedCustomer;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Detection.
    void DetectItem();
    void HandleItemDetection(Transform* detectedItem);
    void ResetDetectionUI();
    void DetectCustomer();
    void HandleCustomerDetection(Transform* detectedCustomer);
    void ResetCustomerDetectionUI();
    void DetectThrowPoint();

    // Buttons.
    void ItemPikBtnStatus(bool enable);
    void ItemThrowBtnStatus(bool enable);
    static void BtnStatus(bool enable, GameObject* btn);
    void TurnOnUseAndThrowBtn(bool value);
    void PunchBtnOn();
    void OnPunchBtn();
    void PunchBtnOff();
    void PlayerWalk(bool enable);
    void GrabHandAnim() {}
    void AttackHandAnim() {}

    // Items (player_detection_items.cpp).
    void PikBox();
    void ThrowBox();
    void startThrowing();
    void Punching();
    void startUsingItem();
    void UseItem();
    bool ItemInHand() const;
    // The direct-use tool of the latest use goes back to the table, unless the guard holds it again.
    void CheckIfLastItemWasBaseBall();
    void ReturnItem();
    void ReleaseHandFromItem();
    void ResetUsingItemBool();
    void ResetUseBool(bool value);

    // Verdict (player_detection_verdict.cpp).
    void ApproveCustomerInFront();
    void RejectCustomerInFront();
    void TurnOnApproveOrRejectPanel();
    void AfterTaskCompletedAcceptOrRejectPanel();

    // Kind sets.
    static bool IsStrikeTool(Features f);
    static bool IsDirectUseTool(Features f);

    template <class V>
    static void Fields(V& v, PlayerDetection& c) {
        v("maxDistance", c.maxDistance);
        v("cam", c.cam);
        v("FPSHandsAnimatorController", c.FPSHandsAnimatorController);
        v("ItemPikPos", c.ItemPikPos);
        v("throwinPos", c.throwinPos);
        v("throwForce", c.throwForce);
        v("itemLayer", c.itemLayer);
        v("customerLayer", c.customerLayer);
        v("Crosshair_Img", c.Crosshair_Img);
        v("ItemPikBtn", c.ItemPikBtn);
        v("ItemThrowBtn", c.ItemThrowBtn);
        v("ItemUseBtn", c.ItemUseBtn);
        v("Attack_Hand", c.Attack_Hand);
        v("Grab_Hand", c.Grab_Hand);
        v("Hint_Hand", c.Hint_Hand);
        v("punchBtn", c.punchBtn);
        v("jumpBtn", c.jumpBtn);
        v("joystick", c.joystick);
        v("ApproveOrRejectPanel", c.ApproveOrRejectPanel);
    }
    template <class M>
    static void Methods(M& m) {
        m("PikBox", &PlayerDetection::PikBox);
        m("ThrowBox", &PlayerDetection::ThrowBox);
        m("startThrowing", &PlayerDetection::startThrowing);
        m("Punching", &PlayerDetection::Punching);
        m("startUsingItem", &PlayerDetection::startUsingItem);
        m("UseItem", &PlayerDetection::UseItem);
        m("CheckIfLastItemWasBaseBall", &PlayerDetection::CheckIfLastItemWasBaseBall);
        m("ReturnItem", &PlayerDetection::ReturnItem);
        m("ReleaseHandFromItem", &PlayerDetection::ReleaseHandFromItem);
        m("ResetUsingItemBool", &PlayerDetection::ResetUsingItemBool);
        m("PunchBtnOn", &PlayerDetection::PunchBtnOn);
        m("OnPunchBtn", &PlayerDetection::OnPunchBtn);
        m("PunchBtnOff", &PlayerDetection::PunchBtnOff);
        m("GrabHandAnim", &PlayerDetection::GrabHandAnim);
        m("AttackHandAnim", &PlayerDetection::AttackHandAnim);
        m("ApproveCustomerInFront", &PlayerDetection::ApproveCustomerInFront);
        m("RejectCustomerInFront", &PlayerDetection::RejectCustomerInFront);
        m("TurnOnApproveOrRejectPanel", &PlayerDetection::TurnOnApproveOrRejectPanel);
        m("AfterTaskCompletedAcceptOrRejectPanel", &PlayerDetection::AfterTaskCompletedAcceptOrRejectPanel);
        // Content passes flags as text ("true"/"false").
        m("PlayerWalk", &PlayerDetection::PlayerWalkText);
        m("ItemPikBtnStatus", &PlayerDetection::ItemPikBtnStatusText);
        m("ItemThrowBtnStatus", &PlayerDetection::ItemThrowBtnStatusText);
        m("TurnOnUseAndThrowBtn", &PlayerDetection::TurnOnUseAndThrowBtnText);
    }

private:
    // Casts the aim ray into `hit`; refreshes `ray` first.
    bool CastAim(uint32_t layerMask);
    void SetCrosshair(Color c);
    Routine DelayedVerdict(Ref<Customer> customer, bool approve);
    // The late return of one use's tool: `picksAtUse` is the tool's pick count when it was used.
    void ReturnDirectUseTool(const Ref<Item>& used, unsigned picksAtUse);

    void PlayerWalkText(const std::string& v) { PlayerWalk(v == "true" || v == "True"); }
    void ItemPikBtnStatusText(const std::string& v) { ItemPikBtnStatus(v == "true" || v == "True"); }
    void ItemThrowBtnStatusText(const std::string& v) { ItemThrowBtnStatus(v == "true" || v == "True"); }
    void TurnOnUseAndThrowBtnText(const std::string& v) { TurnOnUseAndThrowBtn(v == "true" || v == "True"); }

    PhysicsSystem* physics_ = nullptr;
    Ref<Item> lastUsed_;
    unsigned lastUsedPicks_ = 0;
};

}  // namespace vr::game
