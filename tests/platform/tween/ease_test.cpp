/*
 * Checks the easing curves through EaseValue in three ways: against a table of known values, at
 * and beyond both ends of the time range, and, for the in-out family, for symmetry about the
 * middle. Table rows name their curve by text, and ByName turns that text into an enum value by
 * its position in EnumNames. The test of the ends walks the same name table by index, so a curve
 * is covered there as soon as its name is listed.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace vr {
namespace {

// Looks the curve up by its content name, so a misordered name table shows up as wrong values.
Ease ByName(std::string_view name) {
    // The position in the table is taken as the enum value, which holds only while the names
    // follow enum order and the enumerators count up from 0.
    const auto& names = EnumNames<Ease>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Ease>(i);
    // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned
    // and the remaining rows are still checked.
    ADD_FAILURE() << "no ease named " << name;
    return Ease::Linear;
}

struct EaseCase {
    const char* name;
    float t;
    float expected;
};

// Values worked out by hand from the usual Penner curves.
const EaseCase kCases[] = {
    {"Linear", 0.3f, 0.3f},
    {"InSine", 0.5f, 0.29289322f},      // 1 - cos(pi/4)
    {"OutSine", 0.5f, 0.70710678f},     // sin(pi/4)
    {"InOutSine", 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {"InQuad", 0.5f, 0.25f},
    {"OutQuad", 0.5f, 0.75f},
    {"InOutQuad", 0.25f, 0.125f},
    {"InOutQuad", 0.75f, 0.875f},
    {"InCubic", 0.5f, 0.125f},
    {"OutCubic", 0.5f, 0.875f},
    {"InOutCubic", 0.25f, 0.0625f},
    {"InQuart", 0.5f, 0.0625f},
    {"OutQuart", 0.5f, 0.9375f},
    {"InOutQuart", 0.75f, 0.96875f},
    {"InQuint", 0.5f, 0.03125f},
    {"OutQuint", 0.5f, 0.96875f},
    {"InOutQuint", 0.25f, 0.015625f},
    {"InExpo", 0.5f, 0.03125f},
    {"OutExpo", 0.5f, 0.96875f},
    {"InOutExpo", 0.25f, 0.015625f},
    {"InCirc", 0.5f, 0.13397460f},  // 1 - sqrt(0.75)
    {"OutCirc", 0.5f, 0.86602540f},
    {"InOutCirc", 0.25f, 0.066987298f},
    {"InBack", 0.5f, -0.0876975f},  // dips below 0 before leaving
    {"OutBack", 0.5f, 1.0876975f},  // overshoots 1 before settling
    {"InOutBack", 0.5f, 0.5f},
    {"InElastic", 0.5f, -0.015625f},
    {"OutElastic", 0.5f, 1.015625f},
    {"InOutElastic", 0.5f, 0.5f},
    {"InBounce", 0.5f, 0.234375f},
    {"OutBounce", 0.5f, 0.765625f},
    {"OutBounce", 0.9f, 0.988125f},
    {"InOutBounce", 0.25f, 0.1171875f},
};

// A polynomial in-out curve is its in curve squeezed into the first half: InOutQuad at 0.25 is
// InQuad at 0.5, halved, so 0.25 / 2 = 0.125.
TEST(Ease, CurvesHaveTheirKnownValues) {
    for (const EaseCase& c : kCases)
        EXPECT_NEAR(EaseValue(ByName(c.name), c.t), c.expected, 2e-5f) << c.name << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
        Ease e = static_cast<Ease>(i);
        std::string_view name = EnumNames<Ease>::names[i];
        // The ends are compared exactly, since a finished tween must land on its target. The plain
        // exponential formula gives 2^-10, about 0.001, at t = 0, so it needs the end pinned; the
        // looser 0.01 further down leaves room for that small step.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << name;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << name;
        // It is the time that is clamped here. Between the ends a back or elastic curve may still
        // leave the range 0 to 1.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << name;
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << name;
        // Continuous near the ends: no curve jumps at its first or last moment.
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << name;
        EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 0.01f) << name;
    }
}

// The second half must mirror the first, so values at t and 1 - t add up to 1: InOutQuad gives
// 0.125 at 0.25 and 0.875 at 0.75.
TEST(Ease, InOutCurvesAreSymmetric) {
    for (const char* name : {"InOutSine", "InOutQuad", "InOutCubic", "InOutQuart", "InOutQuint", "InOutExpo",
                             "InOutCirc", "InOutBack", "InOutElastic", "InOutBounce"}) {
        Ease e = ByName(name);
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-5f) << name << " at " << t;
    }
}

}  // namespace
}  // namespace vr
