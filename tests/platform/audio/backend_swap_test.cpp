// A world that loads before the sound device opens: what is still sounding when the device's
// backend arrives carries on through it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"

using namespace vr;

namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    AudioClip c;
    c.name = name;
    c.SetSamples(synth::Buffer(synth::SamplesFor(seconds), 0.2f));
    return std::make_shared<const AudioClip>(std::move(c));
}

TEST(BackendSwapTest, VoicesStillSoundingStartAgainOnTheNewBackend) {
    struct Case {
        const char* clip;
        double seconds;
        bool loop;
        float pitch;
        double startAt;
        bool heardAfterSwap;
    };
    // The swap comes at 0.5 s of game time.
    const Case cases[] = {
        {"music", 1.0, true, 1.0f, 0.0, true},
        {"door", 0.1, false, 1.0f, 0.0, false},    // over before the swap
        {"voice", 1.0, false, 1.0f, 0.0, true},    // half way through
        {"squeak", 0.8, false, 2.0f, 0.0, false},  // 0.4 s at double pitch
        {"coin", 0.3, false, 1.0f, 0.5, true},
    };
    AudioSystem audio(nullptr, "");
    HeadlessAudioBackend* before = audio.recorder();
    uint64_t loopVoice = 0;
    for (const Case& c : cases) {
        uint64_t id =
            audio.StartVoice(c.startAt, nullptr, Clip(c.clip, c.seconds), 0.5f, c.pitch, c.loop, !c.loop);
        ASSERT_NE(id, 0u) << c.clip;
        if (c.loop) loopVoice = id;
    }
    EXPECT_EQ(before->plays().size(), std::size(cases));

    audio.SetBackend(std::make_unique<HeadlessAudioBackend>());
    HeadlessAudioBackend* after = audio.recorder();
    ASSERT_NE(after, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_EQ(after->Count(c.clip), c.heardAfterSwap ? 1 : 0);
        if (!c.heardAfterSwap) continue;
        for (const PlayRecord& p : after->plays()) {
            if (p.clip != c.clip) continue;
            EXPECT_DOUBLE_EQ(p.time, 0.5);
            EXPECT_EQ(p.loop, c.loop);
            EXPECT_EQ(p.oneShot, !c.loop);
            EXPECT_FLOAT_EQ(p.pitch, c.pitch);
            EXPECT_FLOAT_EQ(p.volume, 0.5f);
        }
    }
    // The voices keep their ids: stopping one reaches the backend that now plays it.
    audio.StopVoice(loopVoice);
    EXPECT_EQ(after->stops(), 1);
}

}  // namespace
