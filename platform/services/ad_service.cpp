#include "platform/services/ad_service.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {

namespace {
std::function<std::unique_ptr<AdBackend>()>& DefaultFactory() {
    static std::function<std::unique_ptr<AdBackend>()> factory;
    return factory;
}
}  // namespace

void AdService::SetDefaultBackendFactory(std::function<std::unique_ptr<AdBackend>()> factory) {
    DefaultFactory() = std::move(factory);
}

void AdService::Awake() {
    instance = Self<AdService>();
    if (!backend_) {
        if (DefaultFactory()) backend_ = DefaultFactory()();
        if (!backend_) backend_ = std::make_unique<RecordingAdBackend>();
    }
}

void AdService::OnDestroy() {
    if (instance == this) instance.Reset();
}

void AdService::Update() {
    if (backend_) backend_->Tick(world().time.unscaledDeltaTime);
}

void AdService::SetBackend(std::unique_ptr<AdBackend> backend) { backend_ = std::move(backend); }

void AdService::Record(AdKind kind) { requests_.push_back({kind, world().time.time}); }

void AdService::ShowBanner() {
    Record(AdKind::Banner);
    if (backend_) backend_->ShowBanner();
}

void AdService::ShowSecondBanner() {
    Record(AdKind::SecondBanner);
    if (backend_) backend_->ShowSecondBanner();
}

void AdService::ShowInterstitial() {
    Record(AdKind::Interstitial);
    if (backend_) backend_->ShowInterstitial();
}

void AdService::ShowRewardedVideo(std::function<void()> onReward) {
    Record(AdKind::RewardedVideo);
    if (!backend_) return;
    // The reward may arrive after the scene that asked is gone: only pay while this service lives.
    Ref<AdService> self = Self<AdService>();
    backend_->ShowRewardedVideo([self, onReward = std::move(onReward)] {
        if (self && onReward) onReward();
    });
}

int AdService::Count(AdKind kind) const {
    int n = 0;
    for (auto& r : requests_)
        if (r.kind == kind) ++n;
    return n;
}

bool RecordingAdBackend::GrantReward() {
    if (pendingRewards.empty()) return false;
    auto fn = std::move(pendingRewards.front());
    pendingRewards.erase(pendingRewards.begin());
    if (fn) fn();
    return true;
}

}  // namespace vr
