#pragma once
// Turns the guard's hand actions into parameters, triggers and states of the hands' controller,
// and carries the animation events that hand control back to the game mid-clip: the placed tool
// reaching the customer, the thrown item leaving the hand, the glove or knuckle coming back.
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class FPSHandsAnimatorController : public Component {
public:
    // The hands' controller; the Animator on the same object when not authored.
    Ref<Animator> animator;

    void Awake() override;

    void StartHoldingItem();
    void StoptHoldingItem();
    void PlaceItem();
    void SwingItem();
    void startThrow();
    void stopThrow();
    void Punch();
    void Punching();
    void ResetPunchAndPunching();
    void ResetPunching();
    void StartWalking();
    void StopWalking();
    void startPlacing();
    void PlayPlacingAnimation();
    void PlayHeadPhoneDance();
    void ResetPunchBool();
    void startThrowingFromPlayer();
    void returnKnuckleORBoxingGloveFromCustomer();

    template <class V>
    static void Fields(V& v, FPSHandsAnimatorController& c) {
        v("animator", c.animator);
    }
    template <class M>
    static void Methods(M& m) {
        using C = FPSHandsAnimatorController;
        m("StartHoldingItem", &C::StartHoldingItem);
        m("StoptHoldingItem", &C::StoptHoldingItem);
        m("PlaceItem", &C::PlaceItem);
        m("SwingItem", &C::SwingItem);
        m("startThrow", &C::startThrow);
        m("stopThrow", &C::stopThrow);
        m("Punch", &C::Punch);
        m("Punching", &C::Punching);
        m("ResetPunchAndPunching", &C::ResetPunchAndPunching);
        m("ResetPunching", &C::ResetPunching);
        m("StartWalking", &C::StartWalking);
        m("StopWalking", &C::StopWalking);
        m("startPlacing", &C::startPlacing);
        m("PlayPlacingAnimation", &C::PlayPlacingAnimation);
        m("PlayHeadPhoneDance", &C::PlayHeadPhoneDance);
        m("ResetPunchBool", &C::ResetPunchBool);
        m("startThrowingFromPlayer", &C::startThrowingFromPlayer);
        m("returnKnuckleORBoxingGloveFromCustomer", &C::returnKnuckleORBoxingGloveFromCustomer);
    }

private:
    void Set(const char* name, bool value) {
        if (animator) animator->SetBool(name, value);
    }
    void Trigger(const char* name) {
        if (animator) animator->SetTrigger(name);
    }
    // On the first layer that has the state.
    void PlayState(const char* name) {
        if (animator) animator->Play(name);
    }
};

}  // namespace vr::game
