#pragma once
// One customer character: its record, its walks (tweens on its own transform), the animation states
// it shows on the way, and the two verdicts with their bookkeeping. The reactions to the tools live
// on the same record; their operations are added in customer_reactions.cpp.
#include <functional>
#include <string>
#include <vector>

#include "game/shared/features.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/particle_system.h"

namespace vr::game {

class StopScanner;

class Customer : public Component {
public:
    // Animation vocabulary of the customer controller.
    static constexpr const char* kWalking = "Walking (In-Place)";
    static constexpr const char* kBreathingIdle = "Breathing Idle";
    static constexpr const char* kHappyWalk = "Happy Walk";
    static constexpr const char* kSadWalk = "Sad Walk (In-Place)";
    static constexpr const char* kWaveHand = "Wave_Hand1";
    static constexpr const char* kKnockOut = "KnockOut";

    // Cries (clip names), one picked at a knock-out.
    std::vector<std::string> hurtSounds;
    std::string ohNoSound;
    bool isMale = false;
    bool isFemale = false;

    // Copied from the customer manager whenever the customer is enabled.
    Ref<GameObject> waitingArea;
    Ref<GameObject> rejectedpoint;
    Ref<GameObject> approvedpoint;
    Ref<GameObject> frontOfPlayer;

    // Set by the verdicts and never cleared: a customer is decided once.
    bool isRejected = false;
    bool isAccepeted = false;
    bool isStampedByPlayer = false;
    // Spawned for the waiting area: the walks toward the guard are shorter.
    bool isCommingFromWaitingPoint = false;
    Features currentfeature = Features::none;

    // The customer's own copies of the tools.
    Ref<GameObject> headPhone;
    Ref<GameObject> facelock;
    Ref<GameObject> horseMask;
    Ref<GameObject> drunkMeter;
    Ref<GameObject> helmet;
    Ref<GameObject> rocketBag;
    Ref<GameObject> rocketBagHoldPos;
    Ref<GameObject> feverCheck;
    // Corners of the body region the scanner sweeps.
    Ref<GameObject> minPosition;
    Ref<GameObject> maxPosition;
    Ref<StopScanner> stopScanner;  // on the sweep carrier

    int hitcount = 0;
    Vec3 defaultRotation{0, 180, 0};
    std::function<void()> OnReactionComplete;
    std::function<void()> OnAnimatioCompleted;

    Ref<GameObject> Razor;
    Ref<GameObject> hairCutParticle;
    Ref<Animator> razorAnim;
    std::string razorCutSound;
    float delayTime = 1;  // seconds between two removed hair or eyebrow pieces
    std::vector<Ref<GameObject>> hairPartsToRemove;
    Ref<GameObject> trimmer;
    Ref<ParticleSystem> eyeBrowsCutParticle;
    Ref<Animator> trimmerAnim;
    std::string trimmerCutSound;
    std::vector<Ref<GameObject>> eyeBrowPartsToRemove;

    void OnEnable() override;
    void Start() override;

    // Verdicts.
    void ApprovedWalk();
    void RejectedWalk();

    // Walks.
    void MoveToWaitingArea();
    void MoveTowardsPointFrontOfPlayer(Vec3 position, float delayTime);
    void StartWalkingTowardsFrontOfPlayer();
    void MoveTowards(Vec3 position, float timeDelay);
    void MoveTowardsPointWithoutRotation(Vec3 position, float delayTime);
    void MoveTowardsPointWithRotation(Vec3 rotationAngle, Vec3 position, float delyaTime);
    void startMovingTowardsClub();
    void MoveTowardsPoint(Vec3 rotationAngle, Vec3 position);
    void MoveTowardsRejectedPoint();
    void ResetUsingItemBool();

    bool IsBreathingIdlePlaying();
    GameObject* GetMinPositons() const { return minPosition.Get(); }
    GameObject* GetMaxPositons() const { return maxPosition.Get(); }

    void SetFeaturessOnReactionCompleteFunction(const std::string& functionWithReactionAnimation,
                                                std::function<void()> callback);
    void OnReactionAnimationCompleted();
    // The names are swapped on purpose: authored events rely on On clearing and Off raising.
    void KnockOutBoolOn();
    void KnockOutBoolOff();
    void startWaveHandAnimations();

    // ---- reactions to the tools (customer_reactions.cpp, customer_removal.cpp) ----
    // Head-worn tools: a dance while wearing the customer's own copy; the matching return step runs
    // at the end of the dance (an event of its clip).
    void StartHeadPhoneDance();
    void StartFacelockDance();
    void StartHorseFaceDance();
    void StartDrunkMeterDance();
    void StartFeverCheckDance();
    void StartHelmetDance();
    void ReturnHeadPhone();
    void ReturnFacelock();
    void ReturnHorseFace();
    void ReturnDrunkMeter();
    void ReturnFeverCheck();
    void ReturnHelmet();

    // Bare hands: hit reaction, knock-out, nothing, and round again.
    void ReceiveHit();
    void PlayHitReactionAnimationOnly();
    void ResetHitAndKnockOutBool();
    // Strike tools.
    void ReceiveBoxingOrKnuckleHit();
    void ReturnBoxingGloveOrKnuckleInPlayerHand();

    void StartRocketBag();

    // Razor and trimmer: the pieces go one by one, then pain, then the return step.
    void StartRazor();
    void StartTrimmer();
    void stopRazorAnimation();
    void stopTrimmerAnimation();
    void ReturnRazor();
    void ReturnTrimmer();
    void StartPainAnimation();
    void PlayParticleSystems(GameObject* particleParent);

    // Four lines for one return step, picked by the customer's sex and a draw.
    struct ReactionLines {
        const char* malePositive;
        const char* maleNegative;
        const char* femalePositive;
        const char* femaleNegative;
    };
    static const ReactionLines kHorseFaceLines, kFeverCheckLines, kHelmetLines, kNewLookLines,
        kDrunkMeterLines;
    // A draw of 51 or more out of 0..99 is positive.
    static constexpr int kPositiveFrom = 51;
    static constexpr float kPunchDelay = 0.6f;
    static constexpr float kHitResetDelay = 3.0f;
    static constexpr float kReturnAfterRemoval = 0.3f;

    static constexpr const char* kChickenDance = "Chicken Dance";
    static constexpr const char* kFaceLockState = "FaceLock";
    static constexpr const char* kHorseFaceState = "HorseFace";
    static constexpr const char* kDrunkMeterState = "DrunkMeter";
    static constexpr const char* kHelmetState = "Helmet";
    static constexpr const char* kRocketBagState = "RocketBag";
    static constexpr const char* kTalk = "Talk";
    static constexpr const char* kInPain = "InPain";
    static constexpr const char* kHitReaction = "HitReaction_Forward";
    static constexpr const char* kHit = "Hit";
    static constexpr const char* kRazorAnimation = "RazorAnimation";
    static constexpr const char* kTrimmerAnimation = "TrimmerAnimation";

    // The body's controller (taken just before the first frame).
    Animator* animator() const { return animator_.Get(); }

    // The rotation end value of a turn "facing" a target: the direction's own components as degrees.
    static Vec3 FacingAngles(Vec3 from, Vec3 to);

    static constexpr float kWalkToWaitingArea = 6.0f;
    static constexpr float kVerdictWalk = 15.0f;
    static constexpr float kResetUsingDelay = 1.0f;
    static constexpr int kApprovalCoins = 5;

    template <class V>
    static void Fields(V& v, Customer& c) {
        v("hurtSounds", c.hurtSounds);
        v("ohNoSound", c.ohNoSound);
        v("isMale", c.isMale);
        v("isFemale", c.isFemale);
        v("isRejected", c.isRejected);
        v("isAccepeted", c.isAccepeted);
        v("isStampedByPlayer", c.isStampedByPlayer);
        v("isCommingFromWaitingPoint", c.isCommingFromWaitingPoint);
        v("currentfeature", c.currentfeature);
        v("headPhone", c.headPhone);
        v("facelock", c.facelock);
        v("horseMask", c.horseMask);
        v("drunkMeter", c.drunkMeter);
        v("helmet", c.helmet);
        v("rocketBag", c.rocketBag);
        v("rocketBagHoldPos", c.rocketBagHoldPos);
        v("feverCheck", c.feverCheck);
        v("minPosition", c.minPosition);
        v("maxPosition", c.maxPosition);
        v("stopScanner", c.stopScanner);
        v("Razor", c.Razor);
        v("hairCutParticle", c.hairCutParticle);
        v("razorAnim", c.razorAnim);
        v("razorCutSound", c.razorCutSound);
        v("delayTime", c.delayTime);
        v("hairPartsToRemove", c.hairPartsToRemove);
        v("trimmer", c.trimmer);
        v("eyeBrowsCutParticle", c.eyeBrowsCutParticle);
        v("trimmerAnim", c.trimmerAnim);
        v("trimmerCutSound", c.trimmerCutSound);
        v("eyeBrowPartsToRemove", c.eyeBrowPartsToRemove);
    }
    template <class M>
    static void Methods(M& m) {
        m("ApprovedWalk", &Customer::ApprovedWalk);
        m("RejectedWalk", &Customer::RejectedWalk);
        m("MoveToWaitingArea", &Customer::MoveToWaitingArea);
        m("StartWalkingTowardsFrontOfPlayer", &Customer::StartWalkingTowardsFrontOfPlayer);
        m("startMovingTowardsClub", &Customer::startMovingTowardsClub);
        m("MoveTowardsRejectedPoint", &Customer::MoveTowardsRejectedPoint);
        m("ResetUsingItemBool", &Customer::ResetUsingItemBool);
        m("OnReactionAnimationCompleted", &Customer::OnReactionAnimationCompleted);
        m("KnockOutBoolOn", &Customer::KnockOutBoolOn);
        m("KnockOutBoolOff", &Customer::KnockOutBoolOff);
        m("startWaveHandAnimations", &Customer::startWaveHandAnimations);
        m("StartHeadPhoneDance", &Customer::StartHeadPhoneDance);
        m("StartFacelockDance", &Customer::StartFacelockDance);
        m("StartHorseFaceDance", &Customer::StartHorseFaceDance);
        m("StartDrunkMeterDance", &Customer::StartDrunkMeterDance);
        m("StartFeverCheckDance", &Customer::StartFeverCheckDance);
        m("StartHelmetDance", &Customer::StartHelmetDance);
        m("ReturnHeadPhone", &Customer::ReturnHeadPhone);
        m("ReturnFacelock", &Customer::ReturnFacelock);
        m("ReturnHorseFace", &Customer::ReturnHorseFace);
        m("ReturnDrunkMeter", &Customer::ReturnDrunkMeter);
        m("ReturnFeverCheck", &Customer::ReturnFeverCheck);
        m("ReturnHelmet", &Customer::ReturnHelmet);
        m("ReceiveHit", &Customer::ReceiveHit);
        m("PlayHitReactionAnimationOnly", &Customer::PlayHitReactionAnimationOnly);
        m("ResetHitAndKnockOutBool", &Customer::ResetHitAndKnockOutBool);
        m("ReceiveBoxingOrKnuckleHit", &Customer::ReceiveBoxingOrKnuckleHit);
        m("ReturnBoxingGloveOrKnuckleInPlayerHand", &Customer::ReturnBoxingGloveOrKnuckleInPlayerHand);
        m("StartRocketBag", &Customer::StartRocketBag);
        m("StartRazor", &Customer::StartRazor);
        m("StartTrimmer", &Customer::StartTrimmer);
        m("stopRazorAnimation", &Customer::stopRazorAnimation);
        m("stopTrimmerAnimation", &Customer::stopTrimmerAnimation);
        m("ReturnRazor", &Customer::ReturnRazor);
        m("ReturnTrimmer", &Customer::ReturnTrimmer);
        m("StartPainAnimation", &Customer::StartPainAnimation);
    }

private:
    void Play(const char* state);
    static void ResetAnimation(Animator* controller);

    // Reactions.
    void StartHeadWorn(const char* state, GameObject* copy);
    // The common end of a head-worn reaction: the item back to the table, the guard back to aiming.
    void EndHeadWorn();
    void GiveHitReaction();
    void KnockOut();
    void startPainAnimation();
    void StopRazorProcess();
    void StopTrimmerProcess();
    // The end of a removal: the item already lies on the table (it went back when it reached us).
    void EndRemoval(GameObject* copy);
    Routine RecieveHitDelay();
    Routine RemoveHairSequentially();
    Routine RemoveEyeBrowsSequentially();
    static bool AreAllHairsRemoved(const std::vector<Ref<GameObject>>& hairPartsToRemove);
    void ShowReactionLine(const ReactionLines& lines);
    // Lines with no draw: the male one if isMale, then the female one if isFemale.
    void ShowFixedLine(const char* male, const char* female, bool positive);
    void PlayOnExtra(const std::string& clip);

    Ref<Animator> animator_;
    // The drunk meter and the fever checker share one dance whose end calls both return steps;
    // only the one whose tool started the dance acts (none started: both do).
    Features sharedDanceTool_ = Features::none;
};

}  // namespace vr::game
