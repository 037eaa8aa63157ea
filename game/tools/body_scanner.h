#pragma once
// The hand-held scanners. A use sends the scanner to the customer's upper corner, turns it into its
// scanning pose and lets the customer's scanning animation carry it along the body; about ten
// seconds later it goes back to the table and the result is shown.
#include <string>
#include <vector>

#include "game/tools/iuseable.h"
#include "game/tools/sound_repeater.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace vr::game {

class Customer;

class BodyScanner : public IUseable {
public:
    static constexpr const char* kScanning = "Scanning";
    static constexpr float kTurnTime = 1.0f;
    static constexpr float kScanTime = 10.2f;
    // A draw of 0..99 is a clean result up to here.
    static constexpr int kPositiveUpTo = 50;
    static constexpr Vec3 kXrayPose{-180.876f, -172.192f, -2.468994f};
    static constexpr Vec3 kScannerPose{-180.0f, 175.343f, -269.3f};

    Ref<SoundRepeater> soundRepeater;
    Ref<GameObject> scannerObject;  // this object unless authored
    Ref<GameObject> minPosition;
    Ref<GameObject> maxPosition;  // the sweep carrier
    float moveSpeed = 1.5f;       // seconds of the travel to the carrier
    Ref<GameObject> beam;         // the glow across the sensor, shown while the scan sweeps

    void Start() override;
    void UseItem() override;
    void StartScanning();
    void SetAnimatorOff();
    std::string RendomlySelectMessageOnSuccessOrFail(bool value);

    template <class V>
    static void Fields(V& v, BodyScanner& c) {
        IUseable::Fields(v, c);
        v("soundRepeater", c.soundRepeater);
        v("scannerObject", c.scannerObject);
        v("moveSpeed", c.moveSpeed);
        v("beam", c.beam);
        v("positiveMessageArrayAfterUsing", c.positiveMessageArrayAfterUsing);
        v("negativeMessageArrayAfterUsing", c.negativeMessageArrayAfterUsing);
    }
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("StartScanning", &BodyScanner::StartScanning);
        m("SetAnimatorOff", &BodyScanner::SetAnimatorOff);
    }

private:
    void SetMinAndMaxPos(GameObject* minPosTransform, GameObject* maxPosTransform);
    static void ResetAnimation(Animator* animator);
    void SendNotificationOfScannerResult();
    void BeginSweep();

    std::vector<std::string> positiveMessageArrayAfterUsing;
    std::vector<std::string> negativeMessageArrayAfterUsing;
    // The carrier of the running scan; it tests false once its customer is gone.
    Ref<GameObject> carrier_;
    bool scanning_ = false;
};

// On the customer's sweep carrier: the hook for an event at the end of the scanning animation.
class StopScanner : public Component {
public:
    // The scanner to send back; the scanner names itself here when it starts a scan.
    Ref<BodyScanner> bodyScanner;

    void StopScannerInChildObjects();

    template <class V>
    static void Fields(V& v, StopScanner& c) {
        v("scannerAnim", c.scannerAnim);
        v("bodyScanner", c.bodyScanner);
    }
    template <class M>
    static void Methods(M& m) {
        m("StopScannerInChildObjects", &StopScanner::StopScannerInChildObjects);
    }

private:
    Ref<Animator> scannerAnim;
};

}  // namespace vr::game
