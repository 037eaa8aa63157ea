#pragma once
// The razor (hair) and the trimmer (eyebrows). A use flies the tool onto the customer's own copy of
// it; on arrival the flying item is back on the table at once and the copy runs the removal. The
// trimmer also buzzes: a sound at the pick, a humming loop from a second later until the trimming
// ends (or the trimmer is thrown), and a drop sound at the end.
#include <string>

#include "game/shared/features.h"
#include "game/tools/iuseable.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace vr::game {

class Customer;

namespace tools {
inline constexpr float kSwapFlightTime = 1.0f;
// Which copy of the customer's takes over, and what it starts.
struct CopySwap {
    GameObject* copy;
    Animator* copyAnim;
    Features feature;  // the customer's currentfeature from the use on
    void (Customer::*reaction)();
};
void FlyOntoCopy(IUseable& tool, Customer& customer, const CopySwap& swap);
}  // namespace tools

class Razor : public IUseable {
public:
    void UseItem() override { RazorOnCustomer(); }
    void RazorOnCustomer();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("RazorOnCustomer", &Razor::RazorOnCustomer);
    }
};

class Trimmer : public IUseable {
public:
    static constexpr float kLoopDelay = 1.0f;

    Ref<AudioSource> inHandLoop;  // sounds while its object is active
    std::string pickSound;
    std::string dropSound;

    void Start() override;
    void UseItem() override { TrimmerOnCustomer(); }
    void TrimmerOnCustomer();
    void PlayTrimmerOnSound();
    void PlayTrimmerOffSound();
    void StartTrimmerOnLoopSound();
    void StartTrimmerOffLoopSound();
    // A thrown trimmer stops humming, and a hum still due from its pick does not start.
    void StopHumming();

    template <class V>
    static void Fields(V& v, Trimmer& c) {
        IUseable::Fields(v, c);
        v("inHandLoop", c.inHandLoop);
        v("pickSound", c.pickSound);
        v("dropSound", c.dropSound);
    }
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("TrimmerOnCustomer", &Trimmer::TrimmerOnCustomer);
        m("PlayTrimmerOnSound", &Trimmer::PlayTrimmerOnSound);
        m("PlayTrimmerOffSound", &Trimmer::PlayTrimmerOffSound);
        m("StartTrimmerOnLoopSound", &Trimmer::StartTrimmerOnLoopSound);
        m("StartTrimmerOffLoopSound", &Trimmer::StartTrimmerOffLoopSound);
        m("StopHumming", &Trimmer::StopHumming);
    }

private:
    void PlayTrimmerSFX(const std::string& audioClip);
};

}  // namespace vr::game
