/*
 * Turns linear progress into eased progress, one formula per curve. EaseValue settles both ends
 * first, so the formulas only see values strictly between 0 and 1. Most in-out curves are made by
 * InOut from their "in" form, and the bounce curves all derive from OutBounce.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace vr {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual 10% overshoot
// InOut halves the curve's height and with it the overshoot. The larger constant makes up for
// that: it dips about 20% before halving, so 10% is left.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness that meet at height 1. n equals d * d, so the first reaches
// 1 at t = 1 / d; the others dip to 0.75, 0.9375 and 0.984375 at the middle of their spans.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an "in" curve: first half accelerates, second half mirrors it.
template <class F>
float InOut(F in, float t) {
    // With a quadratic "in" and t = 0.75, in(0.5) = 0.25 and the result is 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are returned outright because some formulas miss them: InExpo at 0 would give
    // 2^-10, not 0. Beyond 1, InCirc would take the root of a negative number.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return 1 - InPow(1 - t, 2);
        case Ease::InOutQuad:
            return InOut([](float x) { return InPow(x, 2); }, t);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return 1 - InPow(1 - t, 3);
        case Ease::InOutCubic:
            return InOut([](float x) { return InPow(x, 3); }, t);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return 1 - InPow(1 - t, 4);
        case Ease::InOutQuart:
            return InOut([](float x) { return InPow(x, 4); }, t);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return 1 - InPow(1 - t, 5);
        case Ease::InOutQuint:
            return InOut([](float x) { return InPow(x, 5); }, t);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return InOut([](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * x - 10); }, t);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return InOut([](float x) { return 1 - std::sqrt(1 - x * x); }, t);
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425 = 1.088, already
            // past the goal before it settles back.
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return InOut([](float x) { return ((kBackInOut + 1) * x - kBackInOut) * x * x; }, t);
        case Ease::InElastic:
            // A sine with a period of 0.3 in t, growing as 2^(10t - 10). The 10.75 sets the phase:
            // at t = 1 the sine is -1, so the negated product lands on 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic:
            return InOut(
                [](float x) {
                    if (x <= 0) return 0.0f;
                    // The same idea with a longer period, 0.45 in x; the 11.125 again makes the
                    // sine -1 at x = 1, so the two halves meet at 0.5.
                    return -std::pow(2.0f, 20 * x / 2 - 10) *
                           std::sin((20 * x / 2 - 11.125f) * (2 * kPi / 4.5f));
                },
                t);
        case Ease::InBounce:
            // OutBounce played backwards and turned upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut([](float x) { return 1 - OutBounce(1 - x); }, t);
    }
    // Reached only by a value that is none of the enumerators; it eases linearly.
    return t;
}

}  // namespace vr
