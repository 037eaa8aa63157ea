#pragma once
// The advertising service: banners, interstitials and rewarded videos through a replaceable backend.
// It counts as present while its component exists in the scene (reach it through `instance`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace vr {

enum class AdKind { Banner, SecondBanner, Interstitial, RewardedVideo };

struct AdRequest {
    AdKind kind;
    double time;  // game seconds when asked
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
    int Count(AdKind kind) const;

    // The backend installed on every new service (the game installs house ads).
    static void SetDefaultBackendFactory(std::function<std::unique_ptr<AdBackend>()> factory);

private:
    void Record(AdKind kind);
    std::unique_ptr<AdBackend> backend_;
    std::vector<AdRequest> requests_;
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
