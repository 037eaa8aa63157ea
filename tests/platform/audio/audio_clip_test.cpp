/*
 * Checks how AudioClip turns float samples into 16-bit values and back: rounding, clipping,
 * non-finite input and the length derived from the sample count.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vr;

namespace {

TEST(AudioClipTest, SamplesAreKeptAsRounded16BitValues) {
    struct Case {
        float in;
        int16_t pcm;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 32767},
        {-1.0f, -32767},
        {1.5f, 32767},  // clipped, not wrapped round
        {-3.0f, -32767},
        {0.5f, 16384},  // 16383.5 rounds away from zero
        {-0.5f, -16384},
        {1.0f / 32767 * 0.49f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 32767},
    };
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    AudioClip clip;
    clip.SetSamples(in);
    ASSERT_EQ(clip.pcm.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(clip.pcm[i], cases[i].pcm) << "case " << i;
}

TEST(AudioClipTest, ReadBackWithinHalfAStepAndLengthFromTheSampleCount) {
    std::vector<float> wave(44100 / 4);
    // The 0.9 peak stays below full scale, so clipping adds no error to the comparison.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.9f * std::sin(0.01f * static_cast<float>(i));
    AudioClip clip;
    clip.SetSamples(wave);
    const std::vector<float> back = clip.Samples();
    ASSERT_EQ(back.size(), wave.size());
    float worst = 0;
    for (size_t i = 0; i < wave.size(); ++i) worst = std::max(worst, std::abs(back[i] - wave[i]));
    // One step is 1/32767, so rounding to the nearest value errs by at most half of that; the
    // extra 1e-7 allows for float arithmetic.
    EXPECT_LE(worst, 0.5f / 32767 + 1e-7f);
    // 11025 samples give 0.25 s at 44100 samples a second.
    EXPECT_FLOAT_EQ(clip.length(), 0.25f);
}

}  // namespace
