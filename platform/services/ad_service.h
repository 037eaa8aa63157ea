#pragma once
// The advertising service: banners, interstitials and rewarded videos through a replaceable backend.
// It counts as present while its component exists in the scene (reach it through `instance`).
// Every request is kept; whether an interstitial is shown is the run's AdPolicy's call, made on the
// frame after the request, so that whatever the game does right after asking (a pause click opens
// its panel) counts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/ad_policy.h"

namespace vr {

enum class AdKind { Banner, SecondBanner, Interstitial, RewardedVideo };

struct AdRequest {
    AdKind kind;
    double time;      // game seconds when asked
    double realTime;  // real seconds of the run when asked
    AdDecision decision = AdDecision::Shown;
};

// What the whole run asked for and put on screen, over the services of all its scenes.
struct AdTally {
    int requested[4] = {};
    int shown[4] = {};
    int Requested(AdKind k) const { return requested[static_cast<int>(k)]; }
    int Shown(AdKind k) const { return shown[static_cast<int>(k)]; }
};

// What actually shows ads. Our own house ads in the game; a recording fake in tests.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual void ShowBanner() = 0;
    virtual void ShowSecondBanner() = 0;
    virtual void ShowInterstitial() = 0;
    // onReward runs when the player has watched the video to the end (maybe never).
    virtual void ShowRewardedVideo(std::function<void()> onReward) = 0;
    virtual void Tick(double /*realSeconds*/) {}
    // An ad of this backend is still up: a new interstitial would land on top of it.
    virtual bool ShowingAd() const { return false; }
};

class AdService : public Component {
public:
    static inline Ref<AdService> instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ShowBanner();
    void ShowSecondBanner();
    void ShowInterstitial();
    void ShowRewardedVideo(std::function<void()> onReward);

    // Replaces the backend (tests install a recording one); the service owns it.
    void SetBackend(std::unique_ptr<AdBackend> backend);
    AdBackend* backend() const { return backend_.get(); }
    const std::vector<AdRequest>& requests() const { return requests_; }
    int Count(AdKind kind) const;  // requests this service got
    int Shown(AdKind kind) const;  // of those, the ones that went on screen

    // The run's pacing and totals, shared by the services of every scene of this world.
    const AdPolicy& policy();
    const AdTally& runTally();

    // The backend installed on every new service (the game installs house ads).
    static void SetDefaultBackendFactory(std::function<std::unique_ptr<AdBackend>()> factory);
    // The game tells when interstitials must wait (paused, busy); a stopped clock holds them anyway.
    static void SetHoldInterstitials(std::function<bool()> hold);

private:
    struct Session;
    Session& session();
    AdRequest& Record(AdKind kind, AdDecision decision);
    void DecidePendingInterstitials();
    bool Held() const;
    std::unique_ptr<AdBackend> backend_;
    std::vector<AdRequest> requests_;
    std::vector<size_t> pending_;  // interstitials asked for, not yet decided
    Session* session_ = nullptr;
};

// Records requests and pays rewards only when told to.
class RecordingAdBackend : public AdBackend {
public:
    std::vector<AdKind> shown;
    std::vector<std::function<void()>> pendingRewards;
    void ShowBanner() override { shown.push_back(AdKind::Banner); }
    void ShowSecondBanner() override { shown.push_back(AdKind::SecondBanner); }
    void ShowInterstitial() override { shown.push_back(AdKind::Interstitial); }
    void ShowRewardedVideo(std::function<void()> onReward) override {
        shown.push_back(AdKind::RewardedVideo);
        pendingRewards.push_back(std::move(onReward));
    }
    // Pays the oldest unpaid reward; false if none is waiting.
    bool GrantReward();
};

}  // namespace vr
