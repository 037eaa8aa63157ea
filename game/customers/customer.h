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
#include "platform/render/particle_system.h"

namespace vr::game {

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
    Ref<Component> stopScanner;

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
        // Reaction operations (tools) are added here with their implementation.
    }

private:
    void Play(const char* state);
    static void ResetAnimation(Animator* controller);

    Ref<Animator> animator_;
};

}  // namespace vr::game
