// The customer's answers to the tools: the head-worn dances and their return steps, the bare-hand
// punch cycle, the strike tools, the rocket bag's start, and the reaction lines.
#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/gameplay_manager.h"
#include "game/state/quest_channels.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace vr::game {

const Customer::ReactionLines Customer::kHorseFaceLines{
    "He like the new look!", "He's very made with a HorseMask!", "She likes the new look!",
    "She's very happy with a HorseMask!"};
const Customer::ReactionLines Customer::kFeverCheckLines{"He Clear Healthy!", "He is very Sick!",
                                                         "She is Healthy!", "She's sick!"};
const Customer::ReactionLines Customer::kHelmetLines{"He like the new look!", "He's very made with a Helmet!",
                                                     "She likes the new Helmet Look!",
                                                     "She's do not likes the Helmet!"};
const Customer::ReactionLines Customer::kNewLookLines{
    "He like the new look!", "He's very made with new look!", "She likes the new Look!",
    "She's do not likes new look!"};
const Customer::ReactionLines Customer::kDrunkMeterLines{
    "He's sober enough to pay for the next round!", "He's trying to tip the door!",
    "She's sober enough to drive everyone home!", "She's waving at two of you!"};

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
PlayerDetection* Detection() {
    return PlayerDetection::instance.Get();
}
// The end of every reaction: the panel's reset, and the tool shown again where it now lies.
void GuardBackToAiming() {
    // The tool is looked up after the panel's reset, so it is shown only if lastPickedItem is
    // still set by then.
    PlayerDetection* detection = Detection();
    if (!detection) return;
    detection->AfterTaskCompletedAcceptOrRejectPanel();
    if (detection->lastPickedItem) detection->lastPickedItem->gameObject()->SetActive(true);
}
}  // namespace

// ---- reaction lines ----------------------------------------------------------------------------

void Customer::ShowReactionLine(const ReactionLines& lines) {
    // The draw is compared with a threshold out of 100, so a higher kPositiveFrom means fewer
    // positive answers: a value of 40 would leave the draws 40 to 99 positive. A customer with
    // neither gender flag says nothing, and isMale wins if both are set.
    const bool positive = world().random.Range(0, 100) >= kPositiveFrom;
    const char* line = nullptr;
    if (isMale)
        line = positive ? lines.malePositive : lines.maleNegative;
    else if (isFemale)
        line = positive ? lines.femalePositive : lines.femaleNegative;
    if (line && AC_QuestManager::instance) AC_QuestManager::instance->ShowNotification(positive, line);
}

// For reactions whose tone is decided beforehand, without a draw. The two flags are tested
// separately, so a customer with both set would show both lines.
void Customer::ShowFixedLine(const char* male, const char* female, bool positive) {
    AC_QuestManager* quests = AC_QuestManager::instance.Get();
    if (!quests) return;
    if (isMale) quests->ShowNotification(positive, male);
    if (isFemale) quests->ShowNotification(positive, female);
}

// An empty clip name or a missing extra source simply means no sound; callers need not check
// either.
void Customer::PlayOnExtra(const std::string& clip) {
    if (clip.empty()) return;
    if (AudioSource* extra = QuestChannels::Extra()) extra->PlayOneShot(clip);
}

// ---- head-worn tools ---------------------------------------------------------------------------

void Customer::StartHeadWorn(const char* state, GameObject* copy) {
    // The customer's state plays even when the copy is unset, so a character without that prop
    // still reacts.
    Play(state);
    if (copy) copy->SetActive(true);
    // The tool in the guard's hand disappears while the customer wears its copy.
    PlayerDetection* detection = Detection();
    // The child count is tested first because GetChild(0) needs a child to return. The hidden tool
    // becomes visible again in GuardBackToAiming, which reaches it through lastPickedItem instead
    // of through the hand.
    if (detection && detection->ItemPikPos && detection->ItemPikPos->transform().childCount() > 0)
        detection->ItemPikPos->transform().GetChild(0)->gameObject()->SetActive(false);
}

void Customer::StartHeadPhoneDance() {
    StartHeadWorn(kChickenDance, headPhone.Get());
}
void Customer::StartFacelockDance() {
    StartHeadWorn(kFaceLockState, facelock.Get());
}
void Customer::StartHorseFaceDance() {
    StartHeadWorn(kHorseFaceState, horseMask.Get());
}
void Customer::StartHelmetDance() {
    StartHeadWorn(kHelmetState, helmet.Get());
}

// This dance and the fever check play the same animation state, so the state alone cannot tell
// which tool is in use. sharedDanceTool_ records it for the two return steps.
void Customer::StartDrunkMeterDance() {
    sharedDanceTool_ = Features::DrunkMeter;
    StartHeadWorn(kDrunkMeterState, drunkMeter.Get());
}

void Customer::StartFeverCheckDance() {
    sharedDanceTool_ = Features::FeverChecker;
    StartHeadWorn(kDrunkMeterState, feverCheck.Get());
}

// The first half of the head-worn return steps. It runs before GuardBackToAiming so that the item
// has been handed back by the time it is made visible.
void Customer::EndHeadWorn() {
    PlayerDetection* detection = Detection();
    if (detection) detection->ReturnItem();
    Play(kBreathingIdle);
}

// Music is welcomed every time, so this return uses a fixed positive line where the other tools
// draw one at random.
void Customer::ReturnHeadPhone() {
    EndHeadWorn();
    SetActive(headPhone, false);
    GuardBackToAiming();
    ShowFixedLine("He likes the Music", "She likes the Music", true);
}

void Customer::ReturnFacelock() {
    EndHeadWorn();
    GuardBackToAiming();
}

void Customer::ReturnHorseFace() {
    EndHeadWorn();
    SetActive(helmet, false);
    GuardBackToAiming();
    ShowReactionLine(kHorseFaceLines);
}

void Customer::ReturnDrunkMeter() {
    // Leaves the return to the other tool when that one started the shared dance. After
    // StartFeverCheckDance, a call here does nothing and ReturnFeverCheck does the work; without
    // the check, one dance could return the item twice and show two lines.
    if (sharedDanceTool_ == Features::FeverChecker) return;
    EndHeadWorn();
    SetActive(drunkMeter, false);
    GuardBackToAiming();
    ShowReactionLine(kDrunkMeterLines);
}

void Customer::ReturnFeverCheck() {
    // The mirror of the test in ReturnDrunkMeter: a dance started by the drunk meter is not ended
    // here.
    if (sharedDanceTool_ == Features::DrunkMeter) return;
    EndHeadWorn();
    SetActive(feverCheck, false);
    GuardBackToAiming();
    ShowReactionLine(kFeverCheckLines);
}

void Customer::ReturnHelmet() {
    EndHeadWorn();
    SetActive(horseMask, false);
    GuardBackToAiming();
    ShowReactionLine(kHelmetLines);
}

// ---- bare hands --------------------------------------------------------------------------------

void Customer::ReceiveHit() {
    // The punch is handled in a routine so that the reaction comes kPunchDelay after the call.
    StartRoutine(RecieveHitDelay());
}

Routine Customer::RecieveHitDelay() {
    co_await WaitForSeconds(kPunchDelay);
    // Read after the wait, so punches thrown close together are counted in the order they land.
    // From 0 the count runs 1 (reaction), 2 (knock-out), 3 (nothing), then back to 1 with a
    // reaction. ResetHitAndKnockOutBool leaves the count alone, so the round continues across
    // resets.
    const int c = hitcount;
    if (c >= 3 || c == 0) {
        hitcount = 1;
        GiveHitReaction();
    } else if (c == 1) {
        hitcount = 2;
        KnockOut();
    } else {
        hitcount = 3;  // the third punch of a round lands on nothing
    }
    // Scheduled for each punch, including the one that lands on nothing. The reactions switch the
    // punch button off, and this call is what switches it on again.
    Invoke("ResetHitAndKnockOutBool", kHitResetDelay, [this] { ResetHitAndKnockOutBool(); });
}

void Customer::GiveHitReaction() {
    Play(kHitReaction);
    if (GameplayManager::instance) GameplayManager::instance->playPunch1SFX();
    if (PlayerDetection* detection = Detection()) detection->PunchBtnOff();
}

void Customer::KnockOut() {
    if (!hurtSounds.empty()) {
        // The pick is used directly as an index, so it relies on Range leaving out its upper
        // bound: three sounds give 0, 1 or 2. The test above keeps an empty list from being
        // indexed.
        int pick = world().random.Range(0, static_cast<int>(hurtSounds.size()));
        PlayOnExtra(hurtSounds[static_cast<size_t>(pick)]);
    }
    // A punch can find animator_ still unset, so Start is run first; the next test covers a
    // customer that has no animator even then.
    if (!animator_) Start();
    if (animator_) animator_->SetBool(kKnockOut, true);
    if (GameplayManager::instance) GameplayManager::instance->playPunch2SFX();
    if (PlayerDetection* detection = Detection()) detection->PunchBtnOff();
}

void Customer::ResetHitAndKnockOutBool() {
    if (!animator_) Start();
    // Clearing the flags needs an animator, but the punch button comes back without one, so the
    // guard is not left unable to punch.
    if (animator_) {
        animator_->SetBool(kKnockOut, false);
        animator_->SetBool(kHit, false);
    }
    if (PlayerDetection* detection = Detection()) detection->PunchBtnOn();
}

void Customer::PlayHitReactionAnimationOnly() {
    Play(kHitReaction);
}

// ---- strike tools ------------------------------------------------------------------------------

void Customer::ReceiveBoxingOrKnuckleHit() {
    // Only a customer standing ready takes the blow; one still walking or dancing ignores it.
    if (!IsBreathingIdlePlaying()) return;
    // Unlike a bare-hand punch, this blow leaves hitcount alone and resets the panel immediately.
    if (GameplayManager::instance) GameplayManager::instance->playPunch2SFX();
    if (animator_) animator_->SetBool(kKnockOut, true);
    if (PlayerDetection* detection = Detection()) detection->AfterTaskCompletedAcceptOrRejectPanel();
}

void Customer::ReturnBoxingGloveOrKnuckleInPlayerHand() {
    PlayerDetection* detection = Detection();
    if (!detection) return;
    // Either sign is enough: an item both held and in use, or the separate flag for the strike
    // tools. With neither, the call ends before the table return, the idle state and the police
    // line.
    const bool holdingAndUsing = detection->isPickingItem && detection->isUsingItem;
    if (!holdingAndUsing && !detection->boxingKnuckleORBatIsPicked) return;
    // The tool goes back to the table before GuardBackToAiming makes it visible, so it is not
    // shown at its old place first.
    if (detection->lastPickedItem) detection->lastPickedItem->ReturnToTable();
    Play(kBreathingIdle);
    GuardBackToAiming();
    ShowFixedLine("He will call Police", "She will call Police", false);
}

// ---- rocket bag --------------------------------------------------------------------------------

void Customer::StartRocketBag() {
    Play(kRocketBagState);
}

}  // namespace vr::game
