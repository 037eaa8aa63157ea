#pragma once
// Our own ads: a banner strip, a full-screen interstitial with a close countdown, and a
// rewarded "video" that pays after it has run. Pacing is the ad service's (AdPolicy): what
// reaches this backend is shown.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/ad_service.h"

namespace vr {

struct HouseAdsSettings {
    double interstitialSeconds = 4.0;  // shown this long, closable after closeAfter
    double closeAfter = 1.5;
    double rewardedSeconds = 5.0;
};

// What house ads have put on screen over the run, shared by the backends of all its scenes.
// The pacing it once held is the ad service's now; the window still hands one in.
struct HouseAdsPacing {
    int shown = 0;
};

class HouseAds : public AdBackend {
public:
    explicit HouseAds(HouseAdsSettings s = {}, std::shared_ptr<HouseAdsPacing> pacing = nullptr)
        : settings_(s), pacing_(pacing ? std::move(pacing) : std::make_shared<HouseAdsPacing>()) {}

    void ShowBanner() override { bannerVisible_ = true; }
    void ShowSecondBanner() override { secondBannerVisible_ = true; }
    void ShowInterstitial() override;
    void ShowRewardedVideo(std::function<void()> onReward) override;
    void Tick(double realSeconds) override;
    bool ShowingAd() const override { return overlay_ != Overlay::None; }

    // What the overlay draws.
    enum class Overlay { None, Interstitial, RewardedVideo };
    Overlay overlay() const { return overlay_; }
    double overlayRemaining() const { return remaining_; }
    bool CanClose() const;
    void Close();  // the player closes the overlay (a rewarded video closed early pays nothing)
    bool bannerVisible() const { return bannerVisible_; }
    bool secondBannerVisible() const { return secondBannerVisible_; }
    int interstitialsShown() const { return pacing_->shown; }  // over the run
    const std::string& currentMessage() const { return message_; }

private:
    HouseAdsSettings settings_;
    Overlay overlay_ = Overlay::None;
    double remaining_ = 0;
    double elapsed_ = 0;
    std::shared_ptr<HouseAdsPacing> pacing_;
    int messageIndex_ = 0;
    bool bannerVisible_ = false;
    bool secondBannerVisible_ = false;
    std::function<void()> reward_;
    std::string message_;
};

}  // namespace vr
