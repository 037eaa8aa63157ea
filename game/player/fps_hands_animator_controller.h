#pragma once
// Turns the guard's hand actions into parameters, triggers and states of the hands' controller,
// and carries the animation events that hand control back to the game mid-clip.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class FPSHandsAnimatorController : public Component {
public:
    Ref<Animator> animator;

    void StartHoldingItem();
    void StoptHoldingItem();
    void PlaceItem();
    void startThrow();
    void stopThrow();
    void Punching();
    void ResetPunchAndPunching();
    void StartWalking();
    void StopWalking();
    void startPlacing();
    void startThrowingFromPlayer();

    template <class V>
    static void Fields(V& v, FPSHandsAnimatorController& c) {
        v("animator", c.animator);
    }
    template <class M>
    static void Methods(M& m) {
        m("stopThrow", &FPSHandsAnimatorController::stopThrow);
        m("startPlacing", &FPSHandsAnimatorController::startPlacing);
        m("startThrowingFromPlayer", &FPSHandsAnimatorController::startThrowingFromPlayer);
    }

private:
    void Set(const char* name, bool value) {
        if (animator) animator->SetBool(name, value);
    }
};

}  // namespace vr::game
