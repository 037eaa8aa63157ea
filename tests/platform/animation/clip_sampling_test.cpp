#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// Clips are sampled through spans worked out once from their keys: the pose must be the one the
// plain slerp of the two keys gives, to the bit, or replays of the same game would drift apart.
TEST(ClipSampling, PreparedRotationsEqualSlerpToTheBit) {
    const Quat turned = Euler(0, 90, 0);
    const Quat nudged = glm::normalize(Quat(1, 1e-4f, 0, 0));  // close enough to be mixed linearly
    const std::vector<Keyframe<Quat>> keys{{0, Euler(0, 0, 0)},
                                           {0.5f, turned},
                                           {1, Euler(10, 350, 5)},
                                           {1.5f, -Euler(10, 350, 5)},
                                           {2, Euler(170, -20, 45)},
                                           {2.5f, Quat(1, 0, 0, 0)},
                                           {3, nudged},
                                           {3.5f, nudged}};
    const std::vector<SlerpSpan> spans = PrepareSpans(keys);
    ASSERT_EQ(spans.size(), keys.size() - 1);
    EXPECT_TRUE(spans[6].linear);
    EXPECT_TRUE(spans[2].linear) << "a key and its negation are the same turn";
    EXPECT_FALSE(spans[0].linear);
    // Forwards as playback goes, backwards, and jumping about: the remembered key must not matter.
    std::vector<float> times;
    for (float t = -0.25f; t <= 4.0f; t += 0.0137f) times.push_back(t);
    for (float t = 4.0f; t >= -0.25f; t -= 0.0291f) times.push_back(t);
    for (int i = 0; i < 200; ++i) times.push_back(float((i * 37) % 101) * 0.04f - 0.1f);
    times.push_back(1.0f);  // on a key exactly, after the next one has been sampled
    times.push_back(0.5f);
    size_t key = 0;
    for (float t : times) {
        for (bool step : {false, true}) {
            const Quat plain = SampleKeys(keys, t, step), fast = SampleKeys(keys, spans, t, step, key);
            EXPECT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0) << "at " << t << (step ? " stepped" : "");
        }
    }
    // And that pose is slerp's: the same turn, within float rounding.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        for (float u : {0.001f, 0.25f, 0.5f, 0.77f, 0.999f}) {
            const float t = keys[i].time + u * (keys[i + 1].time - keys[i].time);
            const Quat want = glm::normalize(glm::slerp(keys[i].value, keys[i + 1].value, u));
            EXPECT_LT(AngleBetween(SampleKeys(keys, t, false), want), 1e-3f) << "at " << t;
        }
    }
    // Spans that do not belong to the keys are not used.
    EXPECT_EQ(SampleKeys(keys, std::vector<SlerpSpan>{}, 0.25f, false, key), SampleKeys(keys, 0.25f, false));
}

// Positions and scales are sampled from where the last sample was: whatever order the times come
// in, the value must be the searched one, to the bit, keys at the same instant included.
TEST(ClipSampling, RememberedPlaceGivesTheSearchedValueToTheBit) {
    const std::vector<Keyframe<Vec3>> keys{{0, {0, 0, 0}},    {0.3f, {1, 2, 3}}, {0.3f, {-4, 0, 1}},
                                           {1, {0.1f, 7, 0}}, {1.7f, {5, 5, 5}}, {2, {-1, -2, -3}}};
    std::vector<float> times;
    for (float t = -0.2f; t <= 2.3f; t += 0.0137f) times.push_back(t);
    for (float t = 2.3f; t >= -0.2f; t -= 0.0291f) times.push_back(t);
    for (int i = 0; i < 200; ++i) times.push_back(float((i * 37) % 101) * 0.025f - 0.1f);
    for (float t : {0.3f, 1.0f, 0.3f, 2.0f, 0.0f, 1.7f}) times.push_back(t);  // on keys exactly
    for (bool step : {false, true}) {
        size_t key = 0;
        for (float t : times) {
            const Vec3 plain = SampleKeys(keys, t, step), fast = SampleKeys(keys, t, step, key);
            EXPECT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0) << "at " << t << (step ? " stepped" : "");
        }
    }
    // A place left over from longer keys is searched again, not read past the end.
    size_t stale = 40;
    EXPECT_EQ(SampleKeys(keys, 1.2f, false, stale), SampleKeys(keys, 1.2f, false));
    EXPECT_EQ(stale, 3u);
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
