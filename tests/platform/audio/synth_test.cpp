/*
 * Checks the synthesiser by measuring its output, not by comparing stored samples. Tones, babble,
 * filters and mixing work on plain sample buffers, and the tests look at length, peak, loudness
 * and zero crossings. Zero crossings stand in for pitch, since a steady tone crosses zero twice
 * per period. Exact equality is asked for only where a seed must reproduce the same sound.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vr::synth;

namespace {

// Covers from up to but not including to, and stops at the buffer's end. An empty range gives 0.
float MaxAbs(const Buffer& b, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to && i < b.size(); ++i) m = std::max(m, std::abs(b[i]));
    return m;
}

TEST(SynthTest, EveryWaveHasTheRequestedLengthStaysInRangeAndEndsAtZero) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::WhiteNoise, Wave::PinkNoise}) {
        SCOPED_TRACE(static_cast<int>(w));
        ToneSpec t;
        t.wave = w;
        t.freq = 3000;
        t.sweep = 0.1f;
        t.duration = 0.3f;
        t.env = {0.0f, 0.0f, 1.0f, 0.0f};  // asks for hard edges: the envelope still softens them
        Buffer b = Tone(t);
        // 0.3 seconds at 44100 samples per second is 13230 samples.
        ASSERT_EQ(b.size(), 13230u);
        EXPECT_LE(Peak(b), 1.0f + 1e-4f);
        EXPECT_GT(Rms(b), 0.1f);
        EXPECT_LT(std::abs(b.front()), 1e-3f) << "no click at the start";
        EXPECT_LT(MaxAbs(b, b.size() - 3, b.size()), 0.01f) << "no click at the end";
    }
}

TEST(SynthTest, EnvelopeShape) {
    // Attack 0.1, decay 0.2, sustain level 0.5, release 0.3. In a one-second note the attack is
    // half done at 0.05, the decay ends at 0.3 and the release starts at 0.7, so 0.5 lies on the
    // sustain and 0.85 within the release.
    Envelope e{0.1f, 0.2f, 0.5f, 0.3f};
    EXPECT_FLOAT_EQ(e.At(0, 1), 0);
    EXPECT_NEAR(e.At(0.05, 1), 0.5, 1e-6);
    EXPECT_NEAR(e.At(0.1, 1), 1.0, 1e-6) << "peak at the end of the attack";
    EXPECT_NEAR(e.At(0.5, 1), 0.5, 1e-6) << "sustain level";
    EXPECT_LT(e.At(0.85, 1), 0.5f) << "releasing";
    EXPECT_NEAR(e.At(0.9999, 1), 0.0, 1e-4);
    EXPECT_EQ(e.At(1.0, 1), 0) << "silent at and after the end";
    EXPECT_EQ(e.At(-0.01, 1), 0);
    // A note shorter than its release still starts and ends quietly.
    EXPECT_LT(e.At(0.049, 0.05), 0.01f);
}

// Noise and babble must depend on the seed alone: two calls with one seed agree to the sample, and
// the next seed differs.
TEST(SynthTest, SameSeedSameSamplesOtherSeedOtherSamples) {
    ToneSpec t;
    t.wave = Wave::PinkNoise;
    t.duration = 0.1f;
    t.seed = 42;
    Buffer a = Tone(t), b = Tone(t);
    EXPECT_EQ(a, b);
    t.seed = 43;
    EXPECT_NE(a, Tone(t));

    BabbleSpec v;
    v.seed = 5;
    Buffer va = Babble(v);
    EXPECT_EQ(va, Babble(v));
    v.seed = 6;
    EXPECT_NE(va, Babble(v));
}

// Level of a steady sine of `hz` after the filter, relative to before (measured past the settling).
float Gain(FilterKind kind, float cutoff, float hz) {
    ToneSpec t;
    t.freq = hz;
    t.duration = 0.2f;
    t.env = {0.001f, 0, 1, 0.001f};
    // The filter works in place, so it gets a copy and the input stays for the comparison.
    Buffer in = Tone(t), out = in;
    Filter(out, kind, cutoff, cutoff);
    // The tone has 8820 samples. Dropping the first 4000 skips the filter's settling, and dropping
    // the last 200 skips the 1 ms release, about 44 samples.
    Buffer a(in.begin() + 4000, in.end() - 200), b(out.begin() + 4000, out.end() - 200);
    return Rms(b) / Rms(a);
}

// Each filter is tried well inside its band and well outside it. The band-pass falls off more
// gently, so its limit is 0.2 where the others must get below 0.03.
TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
    EXPECT_GT(Gain(FilterKind::LowPass, 1000, 100), 0.95f);
    EXPECT_LT(Gain(FilterKind::LowPass, 1000, 8000), 0.03f);
    EXPECT_GT(Gain(FilterKind::HighPass, 1000, 8000), 0.95f);
    EXPECT_LT(Gain(FilterKind::HighPass, 1000, 100), 0.03f);
    EXPECT_NEAR(Gain(FilterKind::BandPass, 1000, 1000), 1.0f, 0.05f);
    EXPECT_LT(Gain(FilterKind::BandPass, 1000, 8000), 0.2f);
}

TEST(SynthTest, SweepMovesThePitch) {
    // Count zero crossings in the first and last 50 ms of a one-octave upward sweep.
    ToneSpec t;
    t.freq = 400;
    t.sweep = 2;
    t.duration = 1;
    Buffer b = Tone(t);
    // Counts sign changes between neighbouring samples; each period of the tone has two.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0) != (b[i] < 0);
        return n;
    };
    const size_t w = SamplesFor(0.05);
    const int early = crossings(SamplesFor(0.02), SamplesFor(0.02) + w);
    const int late = crossings(b.size() - w - SamplesFor(0.02), b.size() - SamplesFor(0.02));
    // At 400 Hz, 50 ms hold 20 periods or 40 crossings, and the rising pitch adds a little: 40.4
    // is expected. Near the end, just short of 800 Hz, it is 78.4.
    EXPECT_NEAR(early, 2 * 0.05 * 400 * 1.01, 3);
    EXPECT_NEAR(late, 2 * 0.05 * 800 * 0.98, 4);
}

TEST(SynthTest, PitchAtEachPointOfASweepOrItsHold) {
    // Zero crossings over 100 ms at `at` seconds: twice the pitch there, give or take the drift.
    struct Case {
        const char* name;
        float sweep, sweepTime, at, hz;
    };
    // The sweep is a ratio, and a sweep time of 0 spreads it over the whole tone. It moves by
    // equal ratios in equal times: halfway through a sweep by 4 the pitch is 500 * 2 = 1000 Hz,
    // where a straight line would give 1250.
    const Case cases[] = {
        {"no sweep", 1, 0, 0.5f, 500},
        {"held after a short sweep", 2, 0.2f, 0.7f, 1000},
        {"held after a falling sweep", 0.5f, 0.3f, 0.6f, 250},
        {"middle of a sweep over the whole tone", 4, 0, 0.5f, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToneSpec t;
        t.freq = 500;
        t.sweep = c.sweep;
        t.sweepTime = c.sweepTime;
        t.duration = 1;
        const Buffer b = Tone(t);
        const size_t from = SamplesFor(c.at - 0.05), to = SamplesFor(c.at + 0.05);
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0) != (b[i] < 0);
        // For 1000 Hz that is 200 crossings, give or take 8: three percent plus two for the
        // window's edges.
        EXPECT_NEAR(n, 2 * 0.1 * c.hz, 0.03 * 2 * 0.1 * c.hz + 2);
    }
}

TEST(SynthTest, MixWrapsTailsForLoops) {
    // Four samples placed at 8 in a buffer of ten land on 8, 9, 0 and 1 when wrapped. Sample 2
    // must stay untouched.
    Buffer dst(10, 0.0f), src(4, 1.0f);
    MixInto(dst, src, 8, 0.5f, true);
    EXPECT_FLOAT_EQ(dst[9], 0.5f);
    EXPECT_FLOAT_EQ(dst[0], 0.5f);
    EXPECT_FLOAT_EQ(dst[1], 0.5f);
    EXPECT_FLOAT_EQ(dst[2], 0.0f);
    Buffer cut(10, 0.0f);
    MixInto(cut, src, 8, 1, false);
    EXPECT_FLOAT_EQ(cut[0], 0.0f) << "without wrap the tail is dropped";
}

TEST(SynthTest, BabbleSoundsLikeSyllablesWithinRange) {
    BabbleSpec v;
    v.duration = 1.0f;
    v.syllableRate = 5;
    v.roughness = 1;
    v.breath = 1;
    Buffer b = Babble(v);
    ASSERT_EQ(b.size(), SamplesFor(1.0));
    EXPECT_GT(Rms(b), 0.01f);
    EXPECT_LT(std::abs(b.back()), 1e-3f);
    // Syllables: the loudness in 20 ms windows rises and falls several times.
    Normalize(b, 1);
    const size_t win = SamplesFor(0.02);
    int rises = 0;
    bool loud = false;
    // Two thresholds keep flutter from counting as syllables: a rise counts above 0.15, and the
    // next one only after the level has dropped below 0.05.
    for (size_t i = 0; i + win <= b.size(); i += win) {
        Buffer w(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + win));
        const float r = Rms(w);
        if (!loud && r > 0.15f) {
            loud = true;
            ++rises;
        } else if (loud && r < 0.05f) {
            loud = false;
        }
    }
    EXPECT_GE(rises, 3);
}

// Notes are counted in semitones from A4 at 440 Hz. C#3 lies 20 below, which gives 440 *
// 2^(-20/12), or 138.59 Hz. A missing octave, an unknown letter or text after the octave is
// refused.
TEST(SynthTest, NoteNames) {
    float hz = 0;
    ASSERT_TRUE(NoteFrequency("A4", hz));
    EXPECT_FLOAT_EQ(hz, 440);
    ASSERT_TRUE(NoteFrequency("C#3", hz));
    EXPECT_NEAR(hz, 138.59, 0.01);
    ASSERT_TRUE(NoteFrequency("Eb2", hz));
    EXPECT_NEAR(hz, 77.78, 0.01);
    for (const char* bad : {"", "H2", "A", "A4x", "#4"}) EXPECT_FALSE(NoteFrequency(bad, hz)) << bad;
}

}  // namespace
