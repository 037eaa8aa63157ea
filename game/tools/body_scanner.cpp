#include "game/tools/body_scanner.h"

#include "game/customers/customer.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/tools/carried_tool_watch.h"
#include "game/tools/tool_common.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace vr::game {

void BodyScanner::Start() {
    if (!scannerObject) scannerObject = Ref<GameObject>(gameObject());
}

void BodyScanner::SetMinAndMaxPos(GameObject* minPosTransform, GameObject* maxPosTransform) {
    minPosition = minPosTransform ? Ref<GameObject>(minPosTransform) : Ref<GameObject>();
    maxPosition = maxPosTransform ? Ref<GameObject>(maxPosTransform) : Ref<GameObject>();
}

void BodyScanner::UseItem() {
    Customer* customer = tools::CustomerInFront();
    Item* item = GetComponent<Item>();
    if (!customer || !customer->GetMaxPositons()) {
        // Nobody to scan (they walked off while the hand reached out): the guard keeps his scanner.
        tools::HandBackSoon(*this);
        return;
    }
    SetMinAndMaxPos(customer->GetMinPositons(), customer->GetMaxPositons());
    if (customer->stopScanner) customer->stopScanner->bodyScanner = Self<BodyScanner>();
    if (item) {
        auto self = Self<BodyScanner>();
        CarriedToolWatch::Arm(*customer->gameObject(), *item, [self] {
            // The watch hands the guard back, so the scan ends here: a later end step would take
            // back whatever he holds by then, and the scanner would beep on the table meanwhile.
            if (!self) return;
            if (self->scannerObject) tween::KillAll(&self->scannerObject->transform());
            if (self->beam) self->beam->SetActive(false);
            self->CancelInvoke("SetAnimatorOff");
            self->scanning_ = false;
            self->carrier_ = nullptr;
            if (self->soundRepeater) self->soundRepeater->TurnSoundOff();
        });
    }
    StartScanning();
    if (item) tools::ReportUse(item->features);
}

void BodyScanner::StartScanning() {
    if (!scannerObject) scannerObject = Ref<GameObject>(gameObject());
    carrier_ = maxPosition;
    if (!carrier_) return;
    scanning_ = true;
    auto self = Self<BodyScanner>();
    Transform* scanner = &scannerObject->transform();
    tween::Move(scanner, carrier_->transform().position(), moveSpeed)
        .SetEase(Ease::OutSine)
        .OnStart([self] {
            // From here on the scanner rides with the carrier.
            if (!self || !self->carrier_ || !self->scannerObject) return;
            if (Item* item = self->scannerObject->GetComponent<Item>())
                tools::Ride(*item, *self->carrier_);
            else
                self->scannerObject->transform().SetParent(&self->carrier_->transform(), true);
        })
        .OnComplete([self] {
            if (!self || !self->scannerObject) return;
            const Item* item = self->GetComponent<Item>();
            const bool xray = item && item->features == Features::XrayScanner;
            tween::Rotate(&self->scannerObject->transform(), xray ? kXrayPose : kScannerPose, kTurnTime)
                .OnComplete([self] {
                    if (self) self->BeginSweep();
                });
        });
}

void BodyScanner::BeginSweep() {
    if (beam) beam->SetActive(true);
    if (carrier_) {
        if (auto* anim = carrier_->GetComponent<Animator>()) {
            ResetAnimation(anim);
            anim->SetEnabled(true);
            anim->Play(kScanning);
        }
    }
    Invoke("SetAnimatorOff", kScanTime, [this] { SetAnimatorOff(); });
}

void BodyScanner::ResetAnimation(Animator* animator) {
    if (!animator) return;
    animator->Rebind();
    animator->Update(0);
}

void BodyScanner::SetAnimatorOff() {
    if (!scanning_) return;
    Animator* anim = carrier_ ? carrier_->GetComponent<Animator>() : nullptr;
    // A carrier without a controller never ends its scan; a carrier that is gone (its customer was
    // destroyed) still hands the guard back, without a result about nobody.
    if (carrier_ && !anim) return;
    scanning_ = false;
    if (beam) beam->SetActive(false);
    if (soundRepeater) soundRepeater->TurnSoundOff();
    if (anim) anim->SetEnabled(false);
    PlayerDetection* detection = PlayerDetection::instance.Get();
    if (detection) detection->ReturnItem();
    // Also when the guard no longer counts it as his: the scanner never stays on a customer.
    if (Item* item = GetComponent<Item>()) item->ReturnToTable();
    if (detection) detection->AfterTaskCompletedAcceptOrRejectPanel();
    if (carrier_) SendNotificationOfScannerResult();
    carrier_ = nullptr;
}

std::string BodyScanner::RendomlySelectMessageOnSuccessOrFail(bool value) {
    const std::vector<std::string>& texts =
        value ? positiveMessageArrayAfterUsing : negativeMessageArrayAfterUsing;
    if (texts.empty()) return {};
    return texts[static_cast<size_t>(world().random.Range(0, static_cast<int>(texts.size())))];
}

void BodyScanner::SendNotificationOfScannerResult() {
    const bool positive = world().random.Range(0, 100) <= kPositiveUpTo;
    const std::string message = RendomlySelectMessageOnSuccessOrFail(positive);
    if (!message.empty() && AC_QuestManager::instance)
        AC_QuestManager::instance->ShowNotification(positive, message);
}

void StopScanner::StopScannerInChildObjects() {
    if (bodyScanner)
        if (Item* item = bodyScanner->GetComponent<Item>()) item->ReturnToTable();
    if (scannerAnim) scannerAnim->SetEnabled(false);
}

}  // namespace vr::game
