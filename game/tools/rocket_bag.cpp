/*
 * Runs one rocket flight as a chain of tweens and timers: strap the bag on, wave, launch, three
 * moves, landing, then the reward. customerInFront is the state the stages share; it is set at the
 * start and stays set through Land and ReturnRocketBag until AfterRocketAnimationCompletion or
 * FlightLost clears it. A CarriedToolWatch armed on the customer covers the time up to landing and
 * leads to FlightLost. Undelayed, landing comes 1.0 + 3.5 + 3.0 = 7.5 s after the use.
 */
#include "game/tools/rocket_bag.h"

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/feedback/game_feel_manager.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/gameplay_manager.h"
#include "game/state/quest_channels.h"
#include "game/state/static_player_prefs.h"
#include "game/tools/carried_tool_watch.h"
#include "game/tools/tool_common.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/services/ad_service.h"

namespace vr::game {

namespace {
constexpr float kCameraShakeDuration = 0.5f;
constexpr float kCameraShakeStrength = 0.02f;
constexpr float kCustomerShakeDuration = 0.5f;
constexpr float kCustomerShakeStrength = 0.1f;

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// A missing source or an unset clip name simply makes no sound, so callers need not check either
// one.
void RocketBag::PlayOn(AudioSource* source, const std::string& clip) {
    if (source && !clip.empty()) source->PlayOneShot(clip);
}

void RocketBag::RocketBagOnCustomer() {
    Customer* customer = tools::CustomerInFront();
    Item* item = GetComponent<Item>();
    // The customer must carry a rocketBag object, since it becomes the bag's parent and possibly
    // its docking point. Nothing has been changed yet at this point, so handing the item back is
    // all the undoing needed.
    if (!customer || !customer->rocketBag || !item) {
        tools::HandBackSoon(*this);
        return;
    }
    customer->StartRocketBag();
    customer->rocketBag->SetActive(true);
    customerInFront = Ref<GameObject>(customer->gameObject());
    // Without a separate hold position the bag docks on the customer's rocketBag object itself.
    dock_ = customer->rocketBagHoldPos ? customer->rocketBagHoldPos : customer->rocketBag;
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (detection && detection->lastPickedItem) audioSource = detection->lastPickedItem->ItemAudio;

    // The callbacks below may run after this component is gone, so they test this handle instead
    // of capturing `this`.
    auto self = Self<RocketBag>();
    // Armed before the first tween, so a customer lost while strapping or waving is handled as
    // well as one lost in the air.
    watch_ = Ref<Component>(CarriedToolWatch::Arm(*customer->gameObject(), *item, [self] {
        if (self) self->FlightLost();
    }));

    Transform* t = transform();
    // Parented before the move starts. Ride keeps the world pose, so the bag glides over from
    // where it was held instead of jumping to the customer.
    tools::Ride(*item, *customer->rocketBag);
    tween::Move(t, dock_->transform().position(), kStrapOnTime)
        .SetEase(Ease::InOutSine)
        .OnStart([self] {
            if (!self || !self->dock_) return;
            // Turn and scale take 0.9 s against 1.0 s for the move, so the bag is already aligned
            // when it arrives and StartRocket runs.
            tween::Scale(self->transform(), Vec3{1, 1, 1}, kStrapTurnTime);
            tween::Rotate(self->transform(), self->dock_->transform().rotation(), kStrapTurnTime);
        })
        .OnComplete([self] {
            // FlightLost clears customerInFront, so a completion that arrives after it starts no
            // rocket.
            if (!self || !self->customerInFront) return;
            self->StartRocket();
            SetActive(self->particles, true);
            tools::ReportUseFor(self->customerInFront->GetComponent<Customer>(),
                                self->GetComponent<Item>()->features);
        });
}

void RocketBag::StartRocket() {
    if (Customer* customer = customerInFront ? customerInFront->GetComponent<Customer>() : nullptr)
        customer->startWaveHandAnimations();
    // The timer's name is what FlightLost passes to CancelInvoke; the two strings must stay the
    // same.
    Invoke("InvokeAbleRocketStart", kWaveTime, [this] { InvokeAbleRocketStart(); });
}

void RocketBag::InvokeAbleRocketStart() {
    if (!customerInFront) return;
    if (GameFeelManager::instance)
        GameFeelManager::instance->ShakeCamera(kCameraShakeDuration, kCameraShakeStrength);
    PlayOn(QuestChannels::Main(), rocketEngine);
    Transform* flyer = &customerInFront->transform();
    tween::ShakePosition(flyer, kCustomerShakeDuration, kCustomerShakeStrength, 10, 90, true);
    if (AC_QuestManager::instance) AC_QuestManager::instance->ShowNotification(true, "Rocket Bag Attached");

    // Without authored points the customer rises straight up from where they stand.
    const Vec3 from = flyer->position();
    // An authored point wins; otherwise the target lies `rise` above the launch position, not
    // above the previous point. From height 1 the rises 3, 8 and 40 give heights 4, 9 and 41.
    auto at = [from](const Ref<GameObject>& p, float rise) {
        return p ? p->transform().position() : from + Vec3{0, rise, 0};
    };
    Ref<GameObject> second;
    // One of the alternative middle points is drawn per flight. With an empty list there is
    // nothing to draw from, `second` stays null and the rise of 8 applies.
    if (!secondPositions.empty())
        second = secondPositions[static_cast<size_t>(
            world().random.Range(0, static_cast<int>(secondPositions.size())))];

    auto self = Self<RocketBag>();
    // Taken by value at launch: the customer turns to where the guard stood then, even if the
    // guard walks on. Without a PlayerDetection it is the launch position.
    Vec3 guard = PlayerDetection::instance ? PlayerDetection::instance->transform()->position() : from;
    Tween first = tween::Move(flyer, at(firstPosition, 3), kFirstMove)
                      .SetEase(ease)
                      .OnStart([self] {
                          if (self) self->PlayOn(self->audioSource.Get(), self->whoosh);
                      })
                      .OnComplete([self, guard] {
                          if (self && self->customerInFront)
                              tween::LookAt(&self->customerInFront->transform(), guard, kLookAtGuard);
                      });
    Tween middle = tween::Move(flyer, at(second, 8), kSecondMove).SetEase(ease);
    Tween last = tween::Move(flyer, at(thirdPosition, 40), kThirdMove)
                     .SetEase(ease)
                     .OnStart([self] {
                         if (!self) return;
                         self->PlayOn(self->audioSource.Get(), self->whoosh);
                         self->PlayOn(QuestChannels::Main(), self->rocketflashed);
                     })
                     .OnComplete([self] {
                         if (self) self->Land();
                     });
    // The moves run one after another, 0.4 + 0.7 + 1.9 = 3.0 s, and the last one's completion
    // calls Land. The look-at turn is started separately and runs alongside the middle move. The
    // handle is kept so that FlightLost can kill the flight midway.
    flight_ = tween::NewSequence(world())
                  .Append(first)
                  .Append(middle)
                  .Append(last)
                  .SetLink(customerInFront.Get())
                  .OnStart([self] {
                      if (self) self->PlayOn(self->audioSource.Get(), self->whoosh);
                  });
}

void RocketBag::Land() {
    GameObject* flown = customerInFront.Get();
    // Disarmed before the customer is hidden, so that this intended end is not taken for a lost
    // flight.
    if (auto* watch = dynamic_cast<CarriedToolWatch*>(watch_.Get())) watch->Disarm();
    watch_ = nullptr;
    if (flown) {
        // Out of sight now, gone for good a little later.
        flown->SetActive(false);
        // A reference of its own, because customerInFront is cleared 0.1 s after landing while the
        // destruction waits 5 s.
        Ref<GameObject> doomed(flown);
        Invoke("DestroyThisCustomer", kDestroyAfterLanding,
               [this, doomed] { DestroyThisCustomer(doomed.Get()); });
    }
    PlayerDetection* detection = PlayerDetection::instance.Get();
    GameplayManager* gm = GameplayManager::instance.Get();
    Transform* table = gm && gm->equipmentsParent ? &gm->equipmentsParent->transform() : nullptr;
    Item* own = GetComponent<Item>();
    Item* held = detection && detection->lastPickedItem ? detection->lastPickedItem.Get() : own;
    // Since Ride the bag has hung below the customer, so it must move to the table's parent before
    // the customer is destroyed, or it would go with them. The guard's last picked item may be a
    // different object from this one; then both are moved.
    if (held) held->transform()->SetParent(table, true);
    if (own && own != held) own->transform()->SetParent(table, true);
    if (own) own->ReturnToTable();
    if (GameFeelManager::instance) GameFeelManager::instance->StopCameraShake();
    SetActive(particles, false);
    // Has to run while customerInFront is still set, as the farewell line depends on who flew.
    ReturnRocketBag();
    Invoke("AfterRocketAnimationCompletion", kRewardsAfterLanding,
           [this] { AfterRocketAnimationCompletion(); });
}

void RocketBag::ReturnRocketBag() {
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (detection) {
        detection->ReleaseHandFromItem();
        detection->AfterTaskCompletedAcceptOrRejectPanel();
        if (Item* item = detection->lastPickedItem.Get()) {
            item->ReturnToTable();
            item->gameObject()->SetActive(true);
        }
    }
    Customer* customer = customerInFront ? customerInFront->GetComponent<Customer>() : nullptr;
    if (!customer) return;
    // The draw is 0..99, so 51..99 is positive: 49 chances in 100. It picks only the
    // notification's tone and text; coins and quest progress do not depend on it.
    const bool positive = world().random.Range(0, 100) >= kPositiveFrom;
    const char* line = nullptr;
    if (customer->isMale)
        line = positive ? "He will party in the Mars Now!" : "He's does not like to Fly!";
    else if (customer->isFemale)
        line = positive ? "She will party in the Mars Now!" : "She'sdoes not like to Fly!";
    if (line && AC_QuestManager::instance) AC_QuestManager::instance->ShowNotification(positive, line);
}

void RocketBag::AfterRocketAnimationCompletion() {
    CustomerManager* manager = CustomerManager::instance.Get();
    Customer* flown = customerInFront ? customerInFront->GetComponent<Customer>() : nullptr;
    // Only while the flown customer still heads the queue: one decided during the wave has already
    // sent the next one forward, and that one must not be dropped in its place.
    if (manager && flown && manager->firstCustomer == flown) manager->DestroyThisObjectAndSendAnother();
    // A verdict given during the wave has already paid and counted this customer.
    const bool decided = flown && (flown->isAccepeted || flown->isRejected);
    // Cleared on the decided path too, so InFlight turns false whichever way the flight ends. The
    // customer's verdict has to be read before this.
    customerInFront = nullptr;
    if (AdService::instance) {
        AdService::instance->ShowInterstitial();
        if (GameplayManager::instance) GameplayManager::instance->RestartPlayAd();
    }
    // The ad above is shown either way; only the quest progress, the coin effects and the 5 coins
    // are held back from a customer who already has a verdict.
    if (decided) return;
    if (AC_QuestManager::instance)
        AC_QuestManager::instance->UpdateQuestProgressWithoutNotification(
            QuestObjectiveType::ApproveCustomer);
    if (GameplayManager* gm = GameplayManager::instance.Get()) {
        gm->startCoinAttractAnimation();
        PlayOn(QuestChannels::Extra(), gm->coineReciveSound);
    }
    StaticPlayerPrefs::AddPlayerCurrency(kFlightCoins);
}

void RocketBag::DestroyThisCustomer(GameObject* objToDestory) {
    // The customer may have been destroyed by other means during the 5 s wait.
    if (objToDestory) world().Destroy(objToDestory);
}

void RocketBag::FlightLost() {
    // The loss can come at any stage, so all three are stopped: the wave timer, the flight
    // sequence and the strap-on tweens on the bag's own transform. Stopping one that is not
    // running is expected here.
    CancelInvoke("InvokeAbleRocketStart");
    flight_.Kill();
    tween::KillAll(transform());
    // Just dropped, not disarmed as in Land: the watch itself is making this call.
    watch_ = nullptr;
    customerInFront = nullptr;
    if (GameFeelManager::instance) GameFeelManager::instance->StopCameraShake();
    SetActive(particles, false);
    // The watch puts the bag back on the table and the guard back to aiming.
    if (PlayerDetection* detection = PlayerDetection::instance.Get()) detection->ReleaseHandFromItem();
}

void RocketFlightPath::Awake() {
    if (!rocketBag) return;
    // Overwrites whatever points the bag had, null ones included; a null point later makes the
    // launch fall back to a straight rise.
    rocketBag->firstPosition = firstPosition;
    rocketBag->secondPositions = secondPositions;
    rocketBag->thirdPosition = thirdPosition;
}

}  // namespace vr::game
