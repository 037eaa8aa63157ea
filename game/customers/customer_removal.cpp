// The razor and the trimmer on the customer: the customer's own copy of the tool plays while the
// hair or eyebrow pieces go one at a time, then the customer cries out and hands the guard back.
#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"

namespace vr::game {

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

bool Customer::AreAllHairsRemoved(const std::vector<Ref<GameObject>>& parts) {
    // A piece's own flag counts, not its parents': a hidden head still has its hair.
    for (const Ref<GameObject>& part : parts)
        if (part && part->activeSelf()) return false;
    return true;
}

void Customer::PlayParticleSystems(GameObject* particleParent) {
    if (!particleParent) return;
    for (ParticleSystem* particles : particleParent->GetComponentsInChildren<ParticleSystem>(false))
        particles->PlayWithChildren();
}

void Customer::StartPainAnimation() {
    startPainAnimation();
}

void Customer::startPainAnimation() {
    PlayOnExtra(ohNoSound);
    Play(kInPain);
}

void Customer::EndRemoval(GameObject* copy) {
    Play(kBreathingIdle);
    if (copy) copy->SetActive(false);
    if (PlayerDetection* detection = PlayerDetection::instance.Get()) {
        detection->AfterTaskCompletedAcceptOrRejectPanel();
        if (detection->lastPickedItem) detection->lastPickedItem->gameObject()->SetActive(true);
    }
    ShowReactionLine(kNewLookLines);
}

// ---- razor -------------------------------------------------------------------------------------

void Customer::StartRazor() {
    if (Razor) {
        Razor->SetActive(true);
        if (auto* anim = Razor->GetComponent<Animator>()) {
            anim->Rebind();
            anim->Play(kRazorAnimation);
        }
    }
    Play(kTalk);
    StartRoutine(RemoveHairSequentially());
}

Routine Customer::RemoveHairSequentially() {
    // By index: the list is authored data and may be replaced while we wait.
    for (size_t i = 0; i < hairPartsToRemove.size(); ++i) {
        Ref<GameObject> part = hairPartsToRemove[i];
        if (!part) continue;  // an unset piece costs no wait
        part->SetActive(false);
        SetActive(hairCutParticle, true);
        PlayOnExtra(razorCutSound);
        PlayParticleSystems(hairCutParticle.Get());
        co_await WaitForSeconds(delayTime);
        SetActive(hairCutParticle, false);
    }
    if (AreAllHairsRemoved(hairPartsToRemove)) StopRazorProcess();
}

void Customer::stopRazorAnimation() {
    if (!Razor) return;
    if (auto* anim = Razor->GetComponent<Animator>()) anim->StopPlayback();
    Razor->SetActive(false);
}

void Customer::StopRazorProcess() {
    stopRazorAnimation();
    startPainAnimation();
    Invoke("ReturnRazor", kReturnAfterRemoval, [this] { ReturnRazor(); });
    SetActive(hairCutParticle, false);
}

void Customer::ReturnRazor() {
    EndRemoval(Razor.Get());
}

// ---- trimmer -----------------------------------------------------------------------------------

void Customer::StartTrimmer() {
    SetActive(trimmer, true);
    if (trimmerAnim) {
        trimmerAnim->Rebind();
        trimmerAnim->Play(kTrimmerAnimation);
    }
    Play(kTalk);
    StartRoutine(RemoveEyeBrowsSequentially());
}

Routine Customer::RemoveEyeBrowsSequentially() {
    for (size_t i = 0; i < eyeBrowPartsToRemove.size(); ++i) {
        Ref<GameObject> part = eyeBrowPartsToRemove[i];
        if (!part) continue;
        part->SetActive(false);
        // The effect stays on between pieces; only the end of the trimming puts it away.
        if (eyeBrowsCutParticle) {
            eyeBrowsCutParticle->gameObject()->SetActive(true);
            eyeBrowsCutParticle->PlayWithChildren();
        }
        PlayOnExtra(trimmerCutSound);
        co_await WaitForSeconds(delayTime);
    }
    if (AreAllHairsRemoved(eyeBrowPartsToRemove)) StopTrimmerProcess();
}

void Customer::stopTrimmerAnimation() {
    if (trimmerAnim) trimmerAnim->StopPlayback();
    SetActive(trimmer, false);
}

void Customer::StopTrimmerProcess() {
    stopTrimmerAnimation();
    startPainAnimation();
    Invoke("ReturnTrimmer", kReturnAfterRemoval, [this] { ReturnTrimmer(); });
    if (eyeBrowsCutParticle) eyeBrowsCutParticle->gameObject()->SetActive(false);
    // The humming of the trimmer in the guard's keeping stops with the trimming. By name, so only
    // an item that carries the trimmer answers.
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (detection && detection->lastPickedItem)
        detection->lastPickedItem->gameObject()->SendMessage("PlayTrimmerOffSound");
}

void Customer::ReturnTrimmer() {
    EndRemoval(trimmer.Get());
}

}  // namespace vr::game
