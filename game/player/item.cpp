/*
 * Moves a tool between table, hand and flight, and runs its use. PlayerDetection drives it: a pick
 * parents the tool to the hand and tweens it into its hold pose, a throw frees the body and pushes
 * it, and a named timer later sends it back to its slot. A contact counts as a hit only when the
 * throw has set attack and a finished tween has set the shared ItemPicked. Tweens and timers call
 * back through a guarded reference.
 */
#include "game/player/item.h"

#include "game/customers/customer.h"
#include "game/player/player_detection.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "game/tools/iuseable.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"
#include "platform/services/ad_service.h"
#include "platform/tween/tween.h"

namespace vr::game {

namespace {
// ThrowBox schedules the return under this name and PikBox cancels it by the same name, so both
// must use this constant.
constexpr const char* kReturnToTable = "ReturnToTable";

// Tweens and timers can outlast the item, so the callback tests the reference when it runs and
// does nothing once the item is gone.
template <class F>
std::function<void()> Guarded(Ref<Item> self, F fn) {
    return [self, fn] {
        if (self) fn(*self);
    };
}

void Activate(Transform* t) {
    if (t) t->gameObject()->SetActive(true);
}
}  // namespace

void Item::OnEnable() {
    playerDetection = PlayerDetection::instance;
    if (auto* tool = GetComponent<IUseable>()) useFuncitonalityObject = Ref<IUseable>(tool);
}

void Item::Start() {
    if (auto* body = GetComponent<Rigidbody>()) {
        rb = Ref<Rigidbody>(body);
        body->useGravity = false;
    }
    auto* audio = GetComponent<AudioSource>();
    if (!audio) audio = gameObject()->AddComponent<AudioSource>();
    ItemAudio = Ref<AudioSource>(audio);
}

// Stays silent until Start has found or added the audio source.
void Item::PlayOnce(const std::string& clip) {
    if (!StaticPlayerPrefs::SoundEnabled() || clip.empty() || !ItemAudio) return;
    ItemAudio->PlayOneShot(clip);
}

void Item::PikBox(Transform* parent) {
    if (showAdOnPickingItem && AdService::instance) {
        AdService::instance->ShowInterstitial();
        if (GameplayManager::instance) GameplayManager::instance->RestartPlayAd();
    }
    // PlayerDetection stores this count at a use and compares it a second later: stored 3 and now
    // 4 means a new pick, so the late return is dropped.
    ++picks_;
    // Picked up again before it went back by itself.
    CancelInvoke(kReturnToTable);
    const bool smaller = holdPosition && holdPosition->transform().localScale != Vec3{1, 1, 1};
    // Saved only on the first scaled pick. With table scale 1 and marker scale 0.5, a repeated
    // pick while still held would otherwise record 0.5 as the table size.
    if (smaller && !inHandScale_) tableScale_ = transform()->localScale;
    inHandScale_ = inHandScale_ || smaller;
    transform()->SetParent(parent, true);
    if (rb) {
        rb->useGravity = false;
        // ThrowBox lifts the constraints but leaves this flag alone, and a kinematic body would
        // ignore its impulse.
        rb->isKinematic = false;
        rb->constraints = RigidbodyConstraints::FreezeAll;
    }
    TweenIntoHand(true);

    if (features == Features::Scanner) gameObject()->SendMessage("TurnSoundOn");
    if (features == Features::HaireMachine) gameObject()->SendMessage("PlayTrimmerOnSound");
    if (useFuncitonalityObject) useFuncitonalityObject->PickedItemResponse();
}

void Item::ReturnInHand() {
    TweenIntoHand(false);
}

void Item::TweenIntoHand(bool wakeAnchorOnStart) {
    auto self = Self<Item>();
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0, 0, 0};
    if (holdPosition) {
        rotation = holdPosition->transform().localRotation;
        position = holdPosition->transform().localPosition;
    }
    // Rearms the shared flag that OnCollisionEnter clears; ThrowBox does not set it itself.
    auto settle = [](Item& item) {
        item.hit = false;
        ItemPicked = true;
    };
    // Without a marker only the position tween settles the flags; with one both do.
    if (inHandScale_ && holdPosition) tween::Scale(transform(), holdPosition->transform().localScale, t);
    Tween turn = tween::LocalRotate(transform(), rotation, t);
    // Only ReturnInHand lets the rotation settle the flags too; on a pick the position tween alone
    // does it.
    if (holdPosition && !wakeAnchorOnStart) turn.OnComplete(Guarded(self, settle));
    Tween move = tween::LocalMove(transform(), position, t);
    if (holdPosition && wakeAnchorOnStart) {
        // PikBox has already parented the item, so its parent here is the hand anchor. This runs
        // at both ends of the move, so an anchor switched off in between is active again.
        auto wake = [](Item& item) {
            Transform* anchor = item.transform()->parent();
            if (!anchor) return;
            Activate(anchor);
            if (anchor->childCount() > 0) Activate(anchor->GetChild(0));
        };
        move.OnStart(Guarded(self, wake));
        move.OnComplete(Guarded(self, [settle, wake](Item& item) {
            settle(item);
            wake(item);
        }));
    } else {
        move.OnComplete(Guarded(self, settle));
    }
}

void Item::ReturnToTable() {
    if (!itemsTablePosition) return;
    // A broken item has no body left: it stays where it fell.
    if (!rb) return;
    rb->useGravity = false;
    GameplayManager* gm = GameplayManager::instance.Get();
    // The slot's pose is applied as a local one, so the parent has to change before the tweens are
    // made.
    if (gm && gm->equipmentsParent) transform()->SetParent(&gm->equipmentsParent->transform(), true);
    const Transform& slot = itemsTablePosition->transform();
    auto self = Self<Item>();
    // Skipped after a throw, which has already restored the size and cleared the flag.
    if (inHandScale_) tween::Scale(transform(), tableScale_, kTableTweenTime);
    inHandScale_ = false;
    tween::LocalRotate(transform(), slot.localRotation, kTableTweenTime);
    tween::LocalMove(transform(), slot.localPosition, kTableTweenTime)
        .OnComplete(Guarded(self, [](Item& item) {
            item.hit = false;
            ItemPicked = true;
            // The body is tested again because DestroyItem may have dropped it while the tween
            // ran.
            if (item.rb) item.rb->isKinematic = true;
        }));
}

void Item::ThrowBox(Vec3 hitPoint, float throwforce) {
    PlayOnce(throwFx);
    transform()->SetParent(nullptr, true);
    // Full size in flight: what hits the customer is the tool from the table.
    if (inHandScale_) transform()->localScale = tableScale_;
    inHandScale_ = false;
    if (rb) {
        rb->constraints = RigidbodyConstraints::None;
        rb->useGravity = true;
    }
    Vec3 direction{0, 0, 0};
    // A point within 0.00001 of the world origin means no target, which is what startThrowing
    // passes when throwinPos is empty. The camera's forward is used then; without a camera the
    // direction stays zero and the item just falls.
    if (glm::dot(hitPoint, hitPoint) < 1e-10f) {
        if (Camera* camera = Camera::Main()) direction = camera->transform()->forward();
    } else {
        target = hitPoint;
        Vec3 delta = hitPoint - transform()->position();
        // Normalizing a near-zero offset would give an invalid direction.
        if (glm::length(delta) > 1e-5f) direction = glm::normalize(delta);
    }
    // Distance does not change the strength: an offset of (0, 3, 4) becomes (0, 0.6, 0.8), and a
    // throwforce of 10 gives an impulse of (0, 6, 8).
    if (rb) rb->AddForce(direction * throwforce, ForceMode::Impulse);
    attack = true;
    hit = false;
    Invoke(kReturnToTable, kReturnAfterThrow,
           Guarded(Self<Item>(), [](Item& item) { item.ReturnToTable(); }));
    if (features == Features::Scanner) gameObject()->SendMessage("TurnSoundOff");
    // A thrown trimmer stops humming; it would buzz on the table otherwise.
    if (features == Features::HaireMachine) gameObject()->SendMessage("StopHumming");
}

// The first contact after a throw clears both flags, so later bounces of the same flight are
// ignored.
void Item::OnCollisionEnter(const Collision& collision) {
    if (!ItemPicked || !attack) return;
    ItemPicked = false;
    // A contact without an object takes the drop branch, which is why the customer branch can use
    // collision.gameObject unchecked.
    const std::string otherTag = collision.gameObject ? collision.gameObject->tag : std::string("Untagged");
    attack = false;
    hit = true;
    if (otherTag == "Customer") {
        if (rb) rb->AddExplosionForce(kBounceForce, transform()->position(), kBounceRadius);
        if (StaticPlayerPrefs::SoundEnabled()) {
            PlayOnce(HitAiFx);
            if (collision.gameObject->GetComponent<Customer>())
                collision.gameObject->SendMessage("PlayHitReactionAnimationOnly");
        }
    } else {
        PlayOnce(DropSoundFx);
    }
    DestroyItem();
}

// Acts only on items marked isDestroy. Clearing rb makes the pending ReturnToTable stop early, and
// losing the "Item" tag keeps DetectItem from offering the remains for picking.
void Item::DestroyItem() {
    if (!isDestroy) return;
    if (rb) world().Destroy(rb.Get());
    rb = nullptr;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
    gameObject()->tag = "Untagged";
    SetEnabled(false);
}

void Item::DisableBox() {
    gameObject()->SetActive(false);
}

void Item::UseItem(std::function<void()> EndingFunction) {
    IUseable* tool = useFuncitonalityObject ? useFuncitonalityObject->GetComponent<IUseable>() : nullptr;
    if (!tool) {
        Log::Warning("useFuncitonalityObject does not have an IUseable component!");
        return;
    }
    // Set before the tool runs, since a tool may finish inside UseItem and call it at once.
    // PlayerDetection passes its ReturnItem here.
    tool->OnUseEnd = std::move(EndingFunction);
    tool->UseItem();
    tool->UsedItemResponse();
}

}  // namespace vr::game
