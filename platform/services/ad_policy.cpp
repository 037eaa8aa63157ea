/*
 * Decides whether an interstitial may appear at a given time, from a quiet start, a cap per run
 * and a minimum gap. Deciding changes nothing: the caller must report each one through
 * InterstitialShown, or cap and gap never take effect.
 */
#include "platform/services/ad_policy.h"

namespace vr {

const char* ToString(AdDecision d) {
    switch (d) {
        case AdDecision::Pending:
            return "pending";
        case AdDecision::Shown:
            return "shown";
        case AdDecision::QuietStart:
            return "quiet start";
        case AdDecision::TooSoon:
            return "too soon";
        case AdDecision::Held:
            return "held";
        case AdDecision::OnScreen:
            return "on screen";
        case AdDecision::RunCap:
            return "run cap";
    }
    return "?";
}

AdDecision AdPolicy::DecideInterstitial(double now, bool held, bool onScreen) const {
    // The first rule that applies gives the reason, so the order matters when several do.
    if (now < kQuietStartSeconds) return AdDecision::QuietStart;
    if (shown_ >= kMaxInterstitialsPerRun) return AdDecision::RunCap;
    // The gap counts only after a first showing, since last_ records none before that.
    if (shown_ > 0 && now - last_ < kMinGapSeconds) return AdDecision::TooSoon;
    if (held) return AdDecision::Held;
    if (onScreen) return AdDecision::OnScreen;
    return AdDecision::Shown;
}

void AdPolicy::InterstitialShown(double now) {
    last_ = now;
    ++shown_;
}

}  // namespace vr
