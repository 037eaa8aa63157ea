/*
 * Walks a customer through the queue and carries out its verdict, running tweens on its transform
 * alongside named animator states. The target points are taken from the customer manager on
 * enable, so the walks that use them need a manager at that moment. Arriving through MoveTowards
 * asks the manager for another customer. A verdict saves its count, starts the exit walk, sets the
 * flags and then has the manager send the next customer.
 */
#include "game/customers/customer.h"

#include <glm/geometric.hpp>

#include "game/customers/customer_manager.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/gameplay_manager.h"
#include "game/state/quest_channels.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/services/ad_service.h"
#include "platform/tween/tween.h"

namespace vr::game {

namespace {
// The tween of a walk outlives a customer component destroyed on its own (the rocket-bag removal
// destroys only the component), so every callback checks its customer first.
template <class F>
std::function<void()> Guarded(Ref<Customer> self, F fn) {
    // Both the reference and the function are captured by value, because the callback runs long
    // after the walk method has returned.
    return [self, fn] {
        if (self) fn(*self);
    };
}
}  // namespace

void Customer::OnEnable() {
    CustomerManager* manager = CustomerManager::instance.Get();
    // Without a manager the four points become empty instead of keeping old targets, and the walks
    // that read them return early.
    rejectedpoint = manager ? manager->rejectedpoint : Ref<GameObject>();
    waitingArea = manager ? manager->waitingArea : Ref<GameObject>();
    approvedpoint = manager ? manager->approvedpoint : Ref<GameObject>();
    frontOfPlayer = manager ? manager->infrontOfCustomer : Ref<GameObject>();
    if (hairCutParticle) hairCutParticle->SetActive(false);
}

// Can run early, from Play or a walk, and then again as the normal start; it only looks up the
// animator, so repeating it is fine.
void Customer::Start() {
    Animator* body = GetComponent<Animator>();
    if (!body) body = gameObject()->GetComponentInChildren<Animator>(true);
    animator_ = body;
}

void Customer::Play(const char* state) {
    // Walks start right after creation, before the first frame has taken the controller.
    if (!animator_) Start();
    if (animator_) animator_->Play(state);
}

void Customer::ResetAnimation(Animator* controller) {
    if (!controller) return;
    controller->Rebind();
    controller->Update(0.0f);
}

// From {0, 0, 0} to {3, 0, 4} the length is 5 and the result {0.6, 0, 0.8}. Points that coincide
// give zeros, which avoids dividing by zero.
Vec3 Customer::FacingAngles(Vec3 from, Vec3 to) {
    Vec3 offset = to - from;
    float length = glm::length(offset);
    // Deliberately the direction's components taken as degrees, not a look rotation: every turn
    // toward the guard ends within a degree of yaw 0.
    return length > 0.00001f ? offset / length : Vec3{0, 0, 0};
}

bool Customer::IsBreathingIdlePlaying() {
    if (!animator_) Start();
    return animator_ && animator_->GetCurrentStateName(0) == kBreathingIdle;
}

// ---- walks -------------------------------------------------------------------------------------

void Customer::MoveToWaitingArea() {
    if (!animator_) Start();
    ResetAnimation(animator_.Get());
    if (!waitingArea) return;
    auto self = Self<Customer>();
    tween::Move(transform(), waitingArea->transform().position(), kWalkToWaitingArea)
        .SetEase(Ease::Linear)
        .OnStart(Guarded(self, [](Customer& c) { c.Play(kWalking); }))
        .OnComplete(Guarded(self, [](Customer& c) { c.Play(kBreathingIdle); }));
}

// The delay is how long the walk takes, not a pause before it. Arrival does not switch to idle
// here, unlike in MoveToWaitingArea.
void Customer::MoveTowardsPointFrontOfPlayer(Vec3 position, float delay) {
    if (!animator_) Start();
    ResetAnimation(animator_.Get());
    tween::Move(transform(), position, delay)
        .SetEase(Ease::Linear)
        .OnStart(Guarded(Self<Customer>(), [](Customer& c) { c.Play(kWalking); }));
}

void Customer::StartWalkingTowardsFrontOfPlayer() {
    Play(kWalking);
    if (!frontOfPlayer) return;
    auto self = Self<Customer>();
    Vec3 target = frontOfPlayer->transform().position();
    // Read once so that both tweens agree: 2 seconds of turning and 2.5 of walking from the
    // waiting area, otherwise 3 and 5. Either way the turn ends before the walk does.
    const bool coming = isCommingFromWaitingPoint;
    tween::Rotate(transform(), FacingAngles(transform()->position(), target), coming ? 2.0f : 3.0f)
        .SetEase(Ease::InOutSine)
        .OnStart(Guarded(self, [](Customer& c) { c.Play(kWalking); }));
    tween::Move(transform(), target, coming ? 2.5f : 5.0f)
        .SetEase(Ease::InOutSine)
        .OnStart(Guarded(self, [](Customer& c) { c.Play(kWalking); }))
        .OnComplete(Guarded(self, [](Customer& c) { c.Play(kBreathingIdle); }));
}

// For a customer from the waiting area timeDelay is ignored and both tweens take 1.5 seconds;
// otherwise the turn takes 0.5 and the walk timeDelay.
void Customer::MoveTowards(Vec3 position, float timeDelay) {
    auto self = Self<Customer>();
    const bool coming = isCommingFromWaitingPoint;
    tween::Rotate(transform(), FacingAngles(transform()->position(), position), coming ? 1.5f : 0.5f)
        .SetEase(Ease::InOutSine)
        .OnStart(Guarded(self, [](Customer& c) { c.Play(kWalking); }));
    tween::Move(transform(), position, coming ? 1.5f : timeDelay)
        .SetEase(Ease::Linear)
        .OnStart(Guarded(self, [](Customer& c) { c.Play(kWalking); }))
        .OnComplete(Guarded(self, [](Customer& c) {
            c.Play(kBreathingIdle);
            // Spawning hangs on the arrival, so a customer destroyed on its way brings no
            // successor.
            if (CustomerManager::instance) CustomerManager::instance->SpawnCustomer();
        }));
}

void Customer::MoveTowardsPointWithoutRotation(Vec3 position, float delay) {
    Transform* t = transform();
    tween::Move(t, position, delay).SetEase(Ease::Linear).OnStart(Guarded(Self<Customer>(), [](Customer& c) {
        tween::Rotate(c.transform(), Vec3{0, 180, 0}, 0.05f);
    }));
}

// Sets no animator state, so the caller has to choose the one shown during the walk.
void Customer::MoveTowardsPointWithRotation(Vec3 rotationAngle, Vec3 position, float delyaTime) {
    tween::Rotate(transform(), rotationAngle, 1.5f).SetEase(Ease::InOutSine);
    tween::Move(transform(), position, delyaTime).SetEase(Ease::Linear);
}

void Customer::startMovingTowardsClub() {
    if (!approvedpoint) return;
    Vec3 point = approvedpoint->transform().position();
    // The point is passed twice because MoveTowardsPoint ignores its rotation argument and turns
    // the body to yaw 180.
    MoveTowardsPoint(point, point);
}

void Customer::MoveTowardsPoint(Vec3 /*rotationAngle*/, Vec3 position) {
    auto self = Self<Customer>();
    tween::Move(transform(), position, kVerdictWalk)
        .SetEase(Ease::Linear)
        .OnStart(Guarded(self,
                         [](Customer& c) {
                             tween::Rotate(c.transform(), Vec3{0, 180, 0}, 0.05f);
                         }))
        .OnComplete(Guarded(self, [](Customer& c) { c.gameObject()->SetActive(false); }));
}

void Customer::MoveTowardsRejectedPoint() {
    if (!rejectedpoint) return;
    // Kept as a value so the second leg still has its target if the point object is gone by then.
    const Vec3 end = rejectedpoint->transform().position();
    auto turn = Guarded(Self<Customer>(), [](Customer& c) {
        tween::Rotate(c.transform(), Vec3{0, 90, 0}, 0.05f);
    });
    CustomerManager* manager = CustomerManager::instance.Get();
    GameObject* clear = manager ? manager->rejectedClearPoint.Get() : nullptr;
    if (!clear) {
        tween::Move(transform(), end, kVerdictWalk).OnStart(turn);
        return;
    }
    // Straight from the table first: the way off cuts past its end, and the body swings wider
    // than its collider. The pace matches the start of the long walk that follows.
    const Vec3 via = clear->transform().position();
    // With 30 units from via to end, the pace is 2 * 30 / 15 = 4 units per second, and a first leg
    // of 6 units takes 1.5 seconds. The second leg sets no ease, so the match depends on the
    // default one starting at twice its average speed.
    const float pace = 2 * glm::length(end - via) / kVerdictWalk;
    // The pace is zero when via and end coincide; the first leg then takes no time instead of
    // dividing by zero.
    const float firstLeg = pace > 0 ? glm::length(via - transform()->position()) / pace : 0;
    tween::Move(transform(), via, firstLeg)
        .SetEase(Ease::Linear)
        .OnStart(turn)
        .OnComplete(
            Guarded(Self<Customer>(), [end](Customer& c) { tween::Move(c.transform(), end, kVerdictWalk); }));
}

void Customer::ResetUsingItemBool() {
    if (PlayerDetection::instance) PlayerDetection::instance->ResetUsingItemBool();
}

// ---- verdicts ----------------------------------------------------------------------------------

void Customer::ApprovedWalk() {
    // The approval and its coins reach the disk in one flush: a crash keeps both or neither.
    using Saved = StaticPlayerPrefs;
    Saved::SetCustomersApproved(Saved::SaturatedSum(Saved::CustomersApproved(), 1));
    StaticPlayerPrefs::AddPlayerCurrency(kApprovalCoins);
    StaticPlayerPrefs::SaveData();
    if (!animator_) Start();
    // The tween alone must move the body; root motion from the clip would add its own
    // displacement.
    if (animator_) animator_->applyRootMotion = false;
    startMovingTowardsClub();
    // The exit walk's callbacks only turn and hide the body, so they do not replace this state.
    Play(kHappyWalk);
    isRejected = false;
    isAccepeted = true;
    CustomerManager* manager = CustomerManager::instance.Get();
    if (manager) manager->leavingCustomer = Self<Customer>();
    // Autoplay skips stamped customers, so this keeps it from deciding the same one twice. It is
    // set before the manager moves the queue on.
    isStampedByPlayer = true;
    if (manager) manager->SendNextCustomer();
    GameplayManager* gameplay = GameplayManager::instance.Get();
    if (gameplay) gameplay->TurnOnApprovedUi();
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgressWithoutNotification(
            QuestObjectiveType::ApproveCustomer);
    auto self = Self<Customer>();
    Invoke("ResetUsingItemBool", kResetUsingDelay,
           Guarded(self, [](Customer& c) { c.ResetUsingItemBool(); }));
    if (gameplay) {
        // The coins were credited and saved above, before this animation starts.
        gameplay->startCoinAttractAnimation();
        if (AudioSource* extra = QuestChannels::Extra()) extra->PlayOneShot(gameplay->coineReciveSound);
    }
}

// Follows the same order as ApprovedWalk but pays no coins; it also reports the checkout and asks
// for an interstitial.
void Customer::RejectedWalk() {
    using Saved = StaticPlayerPrefs;
    Saved::SetCustomersRejected(Saved::SaturatedSum(Saved::CustomersRejected(), 1));
    // Saved before the walk and the ad, so a run that ends during either keeps the count.
    StaticPlayerPrefs::SaveData();
    if (!animator_) Start();
    if (animator_) animator_->applyRootMotion = false;
    MoveTowardsRejectedPoint();
    Play(kSadWalk);
    isRejected = true;
    isAccepeted = false;
    // Listeners run before the stamp is set but after isRejected, so they can already read the
    // outcome.
    if (GameplayManager::OnCustomerCheckedOut) GameplayManager::OnCustomerCheckedOut();
    isStampedByPlayer = true;
    if (CustomerManager::instance) CustomerManager::instance->SendNextCustomer();
    if (AdService::instance) {
        AdService::instance->ShowInterstitial();
        if (GameplayManager::instance) GameplayManager::instance->RestartPlayAd();
    }
    if (GameplayManager::instance) GameplayManager::instance->TurnOnRejectedUi();
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgressWithoutNotification(QuestObjectiveType::RejectCustomer);
    auto self = Self<Customer>();
    Invoke("ResetUsingItemBool", kResetUsingDelay,
           Guarded(self, [](Customer& c) { c.ResetUsingItemBool(); }));
}

// ---- hooks for authored animation events -------------------------------------------------------

void Customer::SetFeaturessOnReactionCompleteFunction(const std::string& /*functionWithReactionAnimation*/,
                                                      std::function<void()> callback) {
    if (!callback) return;
    if (!OnReactionComplete) {
        OnReactionComplete = std::move(callback);
        return;
    }
    // Wraps the earlier callback and the new one in a single function, so adding A, B and C runs
    // them in that order.
    OnReactionComplete = [first = std::move(OnReactionComplete), then = std::move(callback)] {
        first();
        then();
    };
}

// The chain is not cleared here, so another completion runs it again.
void Customer::OnReactionAnimationCompleted() {
    if (OnReactionComplete) OnReactionComplete();
}

void Customer::KnockOutBoolOn() {
    // Unlike Play, this does not look for the animator, so it does nothing until one has been
    // found.
    if (animator_) animator_->SetBool(kKnockOut, false);
}

void Customer::KnockOutBoolOff() {
    if (animator_) animator_->SetBool(kKnockOut, true);
}

void Customer::startWaveHandAnimations() {
    Play(kWaveHand);
}

}  // namespace vr::game
