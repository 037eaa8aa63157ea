#include "platform/services/house_ads.h"

namespace vr {

namespace {
const char* kMessages[] = {
    "Tonight only: double coins at the door!",
    "New hands in the shop. Punch in style.",
    "Velvet Rope Club - dress code enforced.",
    "Bring a friend. Or a horse mask.",
};
}

void HouseAds::ShowInterstitial() {
    // The service does not send one while another ad is up; a direct caller must not bury a
    // rewarded video under it either.
    if (overlay_ != Overlay::None) return;
    overlay_ = Overlay::Interstitial;
    remaining_ = settings_.interstitialSeconds;
    elapsed_ = 0;
    ++pacing_->shown;
    message_ = kMessages[messageIndex_++ % 4];
}

void HouseAds::ShowRewardedVideo(std::function<void()> onReward) {
    // A rewarded video is asked for by the player, so pacing does not hold it back.
    overlay_ = Overlay::RewardedVideo;
    remaining_ = settings_.rewardedSeconds;
    elapsed_ = 0;
    reward_ = std::move(onReward);
    message_ = "Reward in a moment...";
}

void HouseAds::Tick(double dt) {
    if (overlay_ == Overlay::None) return;
    elapsed_ += dt;
    remaining_ -= dt;
    if (remaining_ > 0) return;
    Overlay was = overlay_;
    overlay_ = Overlay::None;
    remaining_ = 0;
    if (was == Overlay::RewardedVideo && reward_) {
        auto fn = std::move(reward_);
        reward_ = nullptr;
        fn();
    }
}

bool HouseAds::CanClose() const {
    return overlay_ == Overlay::Interstitial && elapsed_ >= settings_.closeAfter;
}

void HouseAds::Close() {
    if (overlay_ == Overlay::RewardedVideo)
        reward_ = nullptr;
    else if (!CanClose())
        return;
    overlay_ = Overlay::None;
    remaining_ = 0;
}

}  // namespace vr
