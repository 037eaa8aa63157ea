#include <gtest/gtest.h>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace vr {
namespace {

const std::vector<Keyframe<Vec3>> kLine{{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 4, 0}}};

TEST(ClipSampling, PositionsInterpolateLinearlyAndHoldOutsideTheKeys) {
    struct Case {
        float time;
        Vec3 expected;
    } cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}},  {0.25f, {2.5f, 0, 0}}, {1, {10, 0, 0}},
                 {2, {10, 2, 0}}, {3, {10, 4, 0}}, {9, {10, 4, 0}}};
    for (const Case& c : cases) {
        Vec3 v = SampleKeys(kLine, c.time, false);
        EXPECT_NEAR(glm::distance(v, c.expected), 0, 1e-5) << "at " << c.time;
    }
}

TEST(ClipSampling, StepHoldsEachKeyUntilTheNext) {
    EXPECT_EQ(SampleKeys(kLine, 0.99f, true), Vec3(0, 0, 0));
    EXPECT_EQ(SampleKeys(kLine, 1.0f, true), Vec3(10, 0, 0));
    EXPECT_EQ(SampleKeys(kLine, 2.9f, true), Vec3(10, 0, 0));
}

TEST(ClipSampling, RotationsSlerpAlongTheShortArc) {
    std::vector<Keyframe<Quat>> keys{{0, Euler(0, 0, 0)}, {1, Euler(0, 90, 0)}, {2, Euler(0, 350, 0)}};
    EXPECT_LT(AngleBetween(SampleKeys(keys, 0.5f, false), Euler(0, 45, 0)), 0.01f);
    // 90 -> 350 is 100 degrees backwards, not 260 forwards.
    EXPECT_LT(AngleBetween(SampleKeys(keys, 1.5f, false), Euler(0, 40, 0)), 0.01f);
    EXPECT_LT(AngleBetween(SampleKeys(keys, 0.5f, true), Euler(0, 0, 0)), 0.01f);
}

TEST(ClipSampling, LoopingTimeWrapsAndOnceOnlyTimeStopsAtTheEnd) {
    EXPECT_NEAR(ClipTime(2, true, 4.5), 0.5, 1e-6);
    EXPECT_NEAR(ClipTime(2, true, 1.5), 1.5, 1e-6);
    EXPECT_NEAR(ClipTime(2, false, 4.5), 2, 1e-6);
    EXPECT_NEAR(ClipTime(2, false, -1), 0, 1e-6);
}

TEST(AnimatorConditions, ModesCompareTheParameterWithTheThreshold) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    struct Case {
        M mode;
        T type;
        AnimatorValue value;
        float threshold;
        bool holds;
    } cases[] = {
        {M::If, T::Bool, {true, 0, 0}, 0, true},
        {M::If, T::Trigger, {false, 0, 0}, 0, false},
        {M::IfNot, T::Bool, {false, 0, 0}, 0, true},
        {M::Greater, T::Float, {false, 0, 0.6f}, 0.5f, true},
        {M::Greater, T::Float, {false, 0, 0.5f}, 0.5f, false},
        {M::Less, T::Int, {false, 2, 0}, 3, true},
        {M::Equals, T::Int, {false, 3, 0}, 3, true},
        {M::Equals, T::Int, {false, 3, 9}, 4, false},
        {M::NotEqual, T::Int, {false, 3, 0}, 3, false},
        {M::NotEqual, T::Float, {false, 0, 1}, 2, true},
    };
    for (const Case& c : cases) {
        AnimatorCondition cond{0, c.mode, c.threshold};
        EXPECT_EQ(ConditionHolds(cond, c.type, c.value), c.holds)
            << EnumNames<M>::names[size_t(c.mode)] << " " << c.threshold;
    }
}

}  // namespace
}  // namespace vr
