// What the sound device is fed: the voices' own samples, scaled, stepped for pitch, summed and
// clipped, with one-shots ending and loops wrapping where their clips do.
#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vr {
namespace {

// The default rate equals the mixer's own, so at pitch 1 each output frame takes exactly one clip
// sample and expected values can be read straight off the pcm.
std::shared_ptr<const AudioClip> Clip(std::vector<int16_t> pcm, int rate = synth::kSampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->pcm = std::move(pcm);
    c->sampleRate = rate;
    return c;
}

std::vector<int16_t> Mix(VoiceMixer& m, size_t frames) {
    // Filling with a non-zero value makes the expected zeros meaningful: Mix has to overwrite
    // every frame, including those after a clip ends, and not add to what was there.
    std::vector<int16_t> out(frames, 12345);  // whatever the device left there
    m.Mix(out.data(), frames);
    return out;
}

using Pcm = std::vector<int16_t>;

// Pitch and rate both set the step through the clip. At pitch 0.5 the read position goes 0, 0.5, 1
// and so on, giving 100, 150, 200 by blending neighbours; the sixth frame sits at 2.5 and gives
// 350. A clip at half the rate steps the same way.
TEST(VoiceMixerTest, PlaysEachCaseAsTheDeviceShouldHearIt) {
    const auto ramp = Clip({100, 200, 300, 400});
    struct Case {
        const char* name;
        float volume, pitch;
        bool loop;
        int rate;
        Pcm expected;
    } cases[] = {
        {"AsItIsThenSilence", 1, 1, false, synth::kSampleRate, {100, 200, 300, 400, 0, 0}},
        {"AtHalfVolume", 0.5f, 1, false, synth::kSampleRate, {50, 100, 150, 200, 0, 0}},
        {"LoudnessNeverAboveFull", 3, 1, false, synth::kSampleRate, {100, 200, 300, 400, 0, 0}},
        {"TwiceAsHighSkipsEveryOther", 1, 2, false, synth::kSampleRate, {100, 300, 0, 0, 0, 0}},
        {"HalfAsHighFillsBetween", 1, 0.5f, false, synth::kSampleRate, {100, 150, 200, 250, 300, 350}},
        {"ALoopStartsOver", 1, 1, true, synth::kSampleRate, {100, 200, 300, 400, 100, 200}},
        {"AClipAtHalfTheRateIsStretched",
         1,
         1,
         false,
         synth::kSampleRate / 2,
         {100, 150, 200, 250, 300, 350}},
    };
    for (const Case& c : cases) {
        VoiceMixer m;
        ASSERT_TRUE(m.Start(1, c.rate == synth::kSampleRate ? ramp : Clip(ramp->pcm, c.rate), c.volume,
                            c.pitch, c.loop))
            << c.name;
        EXPECT_EQ(Mix(m, 6), c.expected) << c.name;
    }
}

TEST(VoiceMixerTest, VoicesAddUpAndTheSumIsClippedTo16Bits) {
    VoiceMixer m;
    m.Start(1, Clip({30000, -30000, 1000}), 1, 1, false);
    m.Start(2, Clip({30000, -30000, -3000}), 1, 1, false);
    // 30000 + 30000 = 60000 is held at 32767 and -60000 at -32768, while 1000 - 3000 = -2000
    // passes unchanged. Wrapping round instead would turn loud peaks into noise.
    EXPECT_EQ(Mix(m, 3), (Pcm{32767, -32768, -2000}));
    EXPECT_EQ(m.playing(), 0u) << "both ended";
    EXPECT_EQ(Mix(m, 2), (Pcm{0, 0}));
}

TEST(VoiceMixerTest, AOneShotPlaysOnAcrossBuffersUntilItsEnd) {
    VoiceMixer m;
    m.Start(1, Clip({1, 2, 3, 4, 5}), 1, 1, false);
    EXPECT_EQ(Mix(m, 2), (Pcm{1, 2}));
    EXPECT_EQ(m.playing(), 1u);
    // Three samples are left for four frames, so the voice ends inside this buffer, the remainder
    // is silence and the voice no longer counts as playing.
    EXPECT_EQ(Mix(m, 4), (Pcm{3, 4, 5, 0}));
    EXPECT_EQ(m.playing(), 0u);
}

TEST(VoiceMixerTest, StopCutsReleaseLetsAOneShotFinishAndForgetsItsNumber) {
    VoiceMixer m;
    m.Start(1, Clip({10, 10, 10, 10}), 1, 1, false);
    m.Start(2, Clip({1, 1, 1, 1}), 1, 1, true);
    Mix(m, 1);
    m.Release(1);
    m.Release(2);  // a loop has no end to play out to
    EXPECT_EQ(m.playing(), 1u);
    m.Start(1, Clip({100, 100, 100, 100}), 1, 1, false);  // the number is used again
    m.Stop(1);                                            // cuts the new one only
    // One frame went to the earlier Mix, so three tens remain. A surviving loop would add 1 to
    // each, and the stopped newcomer would add 100.
    EXPECT_EQ(Mix(m, 4), (Pcm{10, 10, 10, 0})) << "the released one-shot plays out";
}

TEST(VoiceMixerTest, VolumeMasterAndMuteApplyFromTheNextSample) {
    VoiceMixer m;
    m.Start(7, Clip(Pcm(8, 1000)), 1, 1, true);
    EXPECT_EQ(Mix(m, 2), (Pcm{1000, 1000}));
    m.SetVolume(7, 0.25f);
    EXPECT_EQ(Mix(m, 2), (Pcm{250, 250}));
    m.SetMaster(0.5f, false);
    // The gains multiply: 1000 * 0.25 * 0.5 = 125.
    EXPECT_EQ(Mix(m, 2), (Pcm{125, 125}));
    m.SetMaster(0.5f, true);
    EXPECT_EQ(Mix(m, 2), (Pcm{0, 0}));
    m.SetMaster(1, false);
    // Muting left the voice's own volume alone, so it returns at 1000 * 0.25.
    EXPECT_EQ(Mix(m, 1), (Pcm{250}));
    m.SetVolume(99, 1);  // unknown voices are ignored
    m.Stop(99);
    EXPECT_EQ(m.playing(), 1u);
}

TEST(VoiceMixerTest, APlayBeyondTheVoicesOrWithNothingToPlayIsDropped) {
    VoiceMixer m(synth::kSampleRate, 2);
    EXPECT_TRUE(m.Start(1, Clip({1}), 1, 1, true));
    EXPECT_TRUE(m.Start(2, Clip({1}), 1, 1, true));
    EXPECT_FALSE(m.Start(3, Clip({1}), 1, 1, true)) << "every voice busy";
    // Stop frees the voice at once, with no Mix needed before the next Start can have it.
    m.Stop(1);
    EXPECT_TRUE(m.Start(3, Clip({1}), 1, 1, true));
    EXPECT_FALSE(m.Start(4, nullptr, 1, 1, false));
    EXPECT_FALSE(m.Start(4, Clip({}), 1, 1, false));
    EXPECT_FALSE(m.Start(4, Clip({1}), 1, 0, false)) << "no pitch";
    EXPECT_EQ(m.playing(), 2u);
}

}  // namespace
}  // namespace vr
