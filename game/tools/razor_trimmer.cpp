/*
 * Flies the razor or trimmer onto the customer's own copy of it, then lets that copy take over.
 * Both tools go through FlyOntoCopy, which hides the copy, arms a watch, tweens the item across
 * and finishes in the arrive step. The trimmer's sound methods run beside this and share one loop
 * object, which is heard while active.
 */
#include "game/tools/razor_trimmer.h"

#include <vector>

#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/state/gameplay_manager.h"
#include "game/state/quest_channels.h"
#include "game/tools/carried_tool_watch.h"
#include "game/tools/tool_common.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

namespace vr::game {

namespace {
// Every renderer of the copy itself, so the whole copy can hide while the tool flies in.
std::vector<Ref<MeshRenderer>> HideRenderers(GameObject& copy) {
    // Only renderers that were enabled are collected, so arrival does not switch on one that was
    // already off.
    std::vector<Ref<MeshRenderer>> hidden;
    for (auto& c : copy.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled()) {
            r->SetEnabled(false);
            hidden.emplace_back(r);
        }
    return hidden;
}

// The item is taken off the copy first; otherwise it would stay a child of the customer.
void ToTable(Item& item) {
    GameplayManager* gm = GameplayManager::instance.Get();
    item.transform()->SetParent(gm && gm->equipmentsParent ? &gm->equipmentsParent->transform() : nullptr,
                                true);
    item.ReturnToTable();
}
}  // namespace

void tools::FlyOntoCopy(IUseable& tool, Customer& customer, const CopySwap& swap) {
    Item* item = tool.GetComponent<Item>();
    if (!item) return;
    // The flight outlasts this call, so the callbacks hold references and test them again on
    // arrival.
    Ref<Customer> who(&customer);
    Ref<Item> flying(item);
    Ref<Animator> copyAnim(swap.copyAnim);
    if (copyAnim) copyAnim->SetEnabled(false);
    customer.currentfeature = swap.feature;
    // The tool goes home and the copy reappears before the reaction starts. The raw copy pointer
    // in swap is not used until the customer is known to exist.
    auto arrive = [who, flying, copyAnim, swap](std::vector<Ref<MeshRenderer>> hidden) {
        if (flying) ToTable(*flying);
        if (copyAnim) copyAnim->SetEnabled(true);
        for (auto& r : hidden)
            if (r) r->SetEnabled(true);
        if (!who) return;
        if (swap.copy) swap.copy->SetActive(true);
        (who.Get()->*swap.reaction)();
        if (flying) ReportUseFor(who.Get(), flying->features);
    };
    // Arrival runs at once here, with no flight, no watch and no renderers to restore.
    if (!swap.copy) {
        // No copy to fly to: the removal starts where the customer stands.
        arrive({});
        return;
    }
    Ref<GameObject> copy(swap.copy);
    // The copy is in place but unseen while the tool flies in; activated now so the tool, its child
    // from here on, stays visible on the way.
    std::vector<Ref<MeshRenderer>> hidden;
    if (copy->GetComponent<MeshRenderer>()) {
        copy->SetActive(true);
        hidden = HideRenderers(*copy);
    }
    // If the customer goes away in mid-flight, the tweens must stop, or they would keep pulling a
    // tool that is being put back on the table.
    CarriedToolWatch::Arm(*customer.gameObject(), *item, [flying] {
        if (!flying) return;
        tween::KillAll(flying->transform());
        // The end of the trimming is what silences the trimmer, and it will not come now.
        if (auto* trimmer = flying->GetComponent<Trimmer>()) trimmer->StopHumming();
    });
    Transform* t = item->transform();
    tools::Ride(*item, *copy);
    // The target is the copy's position at launch; it is not read again during the flight.
    tween::Move(t, copy->transform().position(), kSwapFlightTime)
        .SetEase(Ease::InOutSine)
        .OnStart([flying, copy] {
            // The turn starts with the move and lasts the same second, so both end together.
            if (flying && copy)
                tween::Rotate(flying->transform(), copy->transform().rotation(), kSwapFlightTime);
        })
        .OnComplete([arrive, hidden] { arrive(hidden); });
}

// With nobody in front there is no flight, and the use ends through HandBackSoon.
void Razor::RazorOnCustomer() {
    Customer* customer = tools::CustomerInFront();
    if (!customer) {
        tools::HandBackSoon(*this);
        return;
    }
    tools::FlyOntoCopy(
        *this, *customer,
        {customer->Razor.Get(), customer->razorAnim.Get(), Features::Razor, &Customer::StartRazor});
}

void Trimmer::TrimmerOnCustomer() {
    Customer* customer = tools::CustomerInFront();
    if (!customer) {
        tools::HandBackSoon(*this);
        return;
    }
    // The trimmer's feature is HaireMachine, which becomes the customer's currentfeature as soon
    // as the flight is set up.
    tools::FlyOntoCopy(*this, *customer,
                       {customer->trimmer.Get(), customer->trimmerAnim.Get(), Features::HaireMachine,
                        &Customer::StartTrimmer});
}

// Keeps the loop silent until a pick starts it.
void Trimmer::Start() {
    StartTrimmerOffLoopSound();
}

void Trimmer::PlayTrimmerSFX(const std::string& audioClip) {
    if (audioClip.empty()) return;
    if (AudioSource* extra = QuestChannels::Extra()) extra->PlayOneShot(audioClip);
}

void Trimmer::PlayTrimmerOnSound() {
    PlayTrimmerSFX(pickSound);
    // The name given here must match the one in StopHumming, which cancels the delayed start by
    // that string.
    Invoke("StartTrimmerOnLoopSound", kLoopDelay, [this] { StartTrimmerOnLoopSound(); });
}

void Trimmer::PlayTrimmerOffSound() {
    StartTrimmerOffLoopSound();
    PlayTrimmerSFX(dropSound);
}

void Trimmer::StartTrimmerOnLoopSound() {
    if (inHandLoop) inHandLoop->gameObject()->SetActive(true);
}

void Trimmer::StartTrimmerOffLoopSound() {
    if (inHandLoop) inHandLoop->gameObject()->SetActive(false);
}

void Trimmer::StopHumming() {
    // Switching the loop off is not enough: a trimmer thrown 0.4 seconds after its pick would
    // start humming 0.6 seconds later.
    CancelInvoke("StartTrimmerOnLoopSound");
    StartTrimmerOffLoopSound();
}

}  // namespace vr::game
