#include "platform/services/ad_service.h"

#include "platform/core/game_object.h"
#include "platform/core/system.h"
#include "platform/core/world.h"

namespace vr {

namespace {
std::function<std::unique_ptr<AdBackend>()>& DefaultFactory() {
    static std::function<std::unique_ptr<AdBackend>()> factory;
    return factory;
}

std::function<bool()>& HoldInterstitials() {
    static std::function<bool()> hold;
    return hold;
}
}  // namespace

// Each scene brings its own service, but the gap and the cap are the run's: they live with the world.
struct AdService::Session : System {
    AdPolicy policy;
    AdTally tally;
};

void AdService::SetDefaultBackendFactory(std::function<std::unique_ptr<AdBackend>()> factory) {
    DefaultFactory() = std::move(factory);
}

void AdService::SetHoldInterstitials(std::function<bool()> hold) {
    HoldInterstitials() = std::move(hold);
}

AdService::Session& AdService::session() {
    if (!session_) {
        session_ = world().GetSystem<Session>();
        if (!session_) session_ = world().AddSystem<Session>();
    }
    return *session_;
}

const AdPolicy& AdService::policy() {
    return session().policy;
}
const AdTally& AdService::runTally() {
    return session().tally;
}

void AdService::Awake() {
    instance = Self<AdService>();
    // Made now, not at the first request: a request may come from inside a system's update.
    session();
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
    DecidePendingInterstitials();
}

void AdService::SetBackend(std::unique_ptr<AdBackend> backend) {
    backend_ = std::move(backend);
}

AdRequest& AdService::Record(AdKind kind, AdDecision decision) {
    AdTally& tally = session().tally;
    ++tally.requested[static_cast<int>(kind)];
    if (decision == AdDecision::Shown) ++tally.shown[static_cast<int>(kind)];
    requests_.push_back({kind, world().time.time, world().time.unscaledTime, decision});
    return requests_.back();
}

bool AdService::Held() const {
    // A stopped clock is a paused game whoever stopped it.
    if (world().time.timeScale <= 0) return true;
    const auto& hold = HoldInterstitials();
    return hold && hold();
}

void AdService::DecidePendingInterstitials() {
    if (pending_.empty()) return;
    Session& s = session();
    const double now = world().time.unscaledTime;
    // Several asked for in one frame: the first may show, the rest meet the gap it opens.
    for (size_t index : pending_) {
        AdRequest& r = requests_[index];
        r.decision = s.policy.DecideInterstitial(now, Held(), backend_ && backend_->ShowingAd());
        if (r.decision != AdDecision::Shown) continue;
        s.policy.InterstitialShown(now);
        ++s.tally.shown[static_cast<int>(AdKind::Interstitial)];
        if (backend_) backend_->ShowInterstitial();
    }
    pending_.clear();
}

void AdService::ShowBanner() {
    Record(AdKind::Banner, AdDecision::Shown);
    if (backend_) backend_->ShowBanner();
}

void AdService::ShowSecondBanner() {
    Record(AdKind::SecondBanner, AdDecision::Shown);
    if (backend_) backend_->ShowSecondBanner();
}

void AdService::ShowInterstitial() {
    Record(AdKind::Interstitial, AdDecision::Pending);
    pending_.push_back(requests_.size() - 1);
}

void AdService::ShowRewardedVideo(std::function<void()> onReward) {
    // The player asked for this one: it is never paced.
    Record(AdKind::RewardedVideo, AdDecision::Shown);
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

int AdService::Shown(AdKind kind) const {
    int n = 0;
    for (auto& r : requests_)
        if (r.kind == kind && r.decision == AdDecision::Shown) ++n;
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
