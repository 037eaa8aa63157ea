#pragma once
// When an interstitial may go on screen. The game asks for one at many moments; a player keeps
// playing only if few of them are shown: none early in the run, a long gap between two, never over
// a paused or busy game, and a cap for the whole run. Rewarded videos and banners are not paced.
namespace vr {

enum class AdDecision {
    Pending,  // asked for this frame, decided on the next
    Shown,
    QuietStart,  // the run is still young
    TooSoon,     // the last interstitial was a short while ago
    Held,        // the game is paused or busy
    OnScreen,    // another ad is still up
    RunCap,      // the run has had its share
};

const char* ToString(AdDecision d);

class AdPolicy {
public:
    static constexpr double kQuietStartSeconds = 120.0;  // real seconds from the start of the run
    static constexpr double kMinGapSeconds = 120.0;      // real seconds between two interstitials
    static constexpr int kMaxInterstitialsPerRun = 12;

    // `now` is real seconds since the run began; `held`: the game is paused or busy; `onScreen`:
    // the backend still shows an ad.
    AdDecision DecideInterstitial(double now, bool held, bool onScreen) const;
    bool MayShowInterstitial(double now, bool held, bool onScreen = false) const {
        return DecideInterstitial(now, held, onScreen) == AdDecision::Shown;
    }
    void InterstitialShown(double now);

    int interstitialsShown() const { return shown_; }
    bool anyShown() const { return shown_ > 0; }
    double lastInterstitial() const { return last_; }

private:
    double last_ = 0;
    int shown_ = 0;
};

}  // namespace vr
