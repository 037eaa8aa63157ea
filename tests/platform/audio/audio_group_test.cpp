/*
 * Checks that the loudness of a sound is the product of master volume, group volume and source
 * volume, and that the group can come from the source or from the clip itself. The fixture builds
 * a world with a headless audio system, whose recorder stands in for a sound device and can be
 * asked for the volume of each voice. Tests set levels on the audio system, play through a source,
 * then compare what the system computes with what the recorder was told. The last test follows a
 * group name from recipe text through parsing to the finished clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/sound_recipe.h"
#include "platform/core/world.h"

using namespace vr;

namespace {

// Makes a one-second clip. Without a group argument the clip leaves the choice to the source that
// plays it.
AudioClip Tone(const std::string& name, std::optional<AudioGroup> group = std::nullopt) {
    AudioClip c;
    c.name = name;
    c.SetSamples(synth::Buffer(synth::SamplesFor(1.0), 0.1f));
    c.group = group;
    return c;
}

// Holds two clips: "loop" has no group of its own, while "line" is fixed to Voice. The audio and
// rec pointers are borrowed from the world, so they are valid as long as it and its current
// backend are.
class AudioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = world.AddSystem<AudioSystem>(nullptr, "");
        audio->clips().Add(Tone("loop"));
        audio->clips().Add(Tone("line", AudioGroup::Voice));
        rec = audio->recorder();
    }
    AudioSource* Source(AudioGroup group, float volume = 1) {
        auto* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clipName = "loop";
        // Looping keeps the voice alive however long a test runs, so a volume can be read at any
        // point before Stop.
        s->loop = true;
        s->group = group;
        s->volume = volume;
        return s;
    }
    // Voice ids count up from 1 in the order of playing, so the number of recorded plays is the id
    // of the newest voice. This holds while each voice started has exactly one record in this
    // recorder.
    uint64_t LastVoice() const { return static_cast<uint64_t>(rec->plays().size()); }

    World world;
    AudioSystem* audio = nullptr;
    HeadlessAudioBackend* rec = nullptr;
};

TEST_F(AudioGroupTest, GainIsMasterTimesGroupTimesSource) {
    struct Case {
        const char* name;
        AudioGroup group;
        float master, music, effects, voice, source;
        bool muted;
        float expected;
    };
    // The levels are chosen so that a wrong factor shows: music at 0.5 with a source at 0.8 gives
    // 0.4, and master 0.5 with voice 0.6 gives 0.3. In the Effects row the other groups are 0, so
    // mixing one in would silence the result.
    const Case cases[] = {
        {"all full", AudioGroup::Music, 1, 1, 1, 1, 1, false, 1},
        {"music at half", AudioGroup::Music, 1, 0.5f, 1, 1, 0.8f, false, 0.4f},
        {"other groups do not count", AudioGroup::Effects, 1, 0, 0.7f, 0, 1, false, 0.7f},
        {"master scales every group", AudioGroup::Voice, 0.5f, 1, 1, 0.6f, 1, false, 0.3f},
        {"group at zero silences", AudioGroup::Music, 1, 0, 1, 1, 1, false, 0},
        {"the mute switch wins", AudioGroup::Effects, 1, 1, 1, 1, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every level is set again for each row because the audio system is shared and would
        // otherwise carry over values from the row before.
        audio->SetMasterVolume(c.master);
        audio->SetMuted(c.muted);
        audio->SetGroupVolume(AudioGroup::Music, c.music);
        audio->SetGroupVolume(AudioGroup::Effects, c.effects);
        audio->SetGroupVolume(AudioGroup::Voice, c.voice);
        AudioSource* s = Source(c.group, c.source);
        s->Play();
        EXPECT_NEAR(audio->EffectiveGain(*s), c.expected, 1e-5f);
        EXPECT_NEAR(audio->VoiceGain(LastVoice()), c.expected, 1e-5f);
        // The backend hears the group in the voice's volume and the master on its own.
        const float heard = c.muted ? 0 : rec->VolumeOf(LastVoice()) * rec->masterVolume();
        // The recorder keeps the mute switch apart from its master volume, so the mute has to be
        // applied by hand to get what would be heard.
        EXPECT_NEAR(heard, c.expected, 1e-5f);
        s->Stop();
    }
}

// Two voices in different groups sound together, so the test shows both that a change reaches the
// voice and that it leaves the other group alone.
TEST_F(AudioGroupTest, ChangingAGroupReachesSoundingVoicesAtOnce) {
    AudioSource* music = Source(AudioGroup::Music);
    music->Play();
    const uint64_t musicVoice = LastVoice();
    AudioSource* effects = Source(AudioGroup::Effects);
    effects->Play();
    const uint64_t effectsVoice = LastVoice();

    audio->SetGroupVolume(AudioGroup::Music, 0.25f);  // no frame in between
    EXPECT_FLOAT_EQ(rec->VolumeOf(musicVoice), 0.25f);
    EXPECT_FLOAT_EQ(rec->VolumeOf(effectsVoice), 1.0f);
    audio->SetGroupVolume(AudioGroup::Music, 1);
    EXPECT_FLOAT_EQ(rec->VolumeOf(musicVoice), 1.0f);
}

// One source in Effects plays both clips. "line" follows its own Voice level of 0.2, while "loop"
// has no group and falls back to the source's Effects level of 1.
TEST_F(AudioGroupTest, AClipThatNamesItsGroupKeepsItOnAnySource) {
    audio->SetGroupVolume(AudioGroup::Effects, 1);
    audio->SetGroupVolume(AudioGroup::Voice, 0.2f);
    AudioSource* shared = Source(AudioGroup::Effects);
    shared->PlayOneShot("line");
    EXPECT_FLOAT_EQ(rec->VolumeOf(LastVoice()), 0.2f);
    shared->PlayOneShot("loop");
    EXPECT_FLOAT_EQ(rec->VolumeOf(LastVoice()), 1.0f);
    // Given the clip, the gain calculation uses the clip's group, which must agree with the volume
    // the backend received for it.
    EXPECT_FLOAT_EQ(audio->EffectiveGain(*shared, audio->clips().Get("line").get()), 0.2f);
}

TEST_F(AudioGroupTest, LevelsOutsideTheRangeAreHeldInIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, kept;
    };
    // Levels are held between 0 and 1: -1 becomes 0 and 3 becomes 1. NaN becomes full volume, and
    // must be replaced because it would spread through every product it enters.
    for (Case c : {Case{-1, 0}, Case{3, 1}, Case{nan, 1}}) {
        SCOPED_TRACE(c.given);
        audio->SetGroupVolume(AudioGroup::Music, c.given);
        EXPECT_FLOAT_EQ(audio->groupVolume(AudioGroup::Music), c.kept);
        audio->SetMasterVolume(c.given);
        EXPECT_FLOAT_EQ(audio->masterVolume(), c.kept);
    }
}

TEST(SoundRecipeGroup, IsReadByNameAndAnUnknownOneIsAnError) {
    // Builds a recipe that is valid apart from the group name, so the group alone decides whether
    // parsing succeeds.
    const auto recipe = [](const char* group) {
        return nlohmann::json{{"duration", 0.2},
                              {"group", group},
                              {"layers", nlohmann::json::array({{{"wave", "sine"}, {"freq", 440}}})}};
    };
    SoundRecipe r;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseSoundRecipe("hello", recipe("Voice"), r, errors));
    ASSERT_TRUE(r.group.has_value());
    EXPECT_EQ(*r.group, AudioGroup::Voice);
    AudioClip built;
    std::string error;
    ASSERT_TRUE(BuildSound(r, built, error)) << error;
    // The group has to survive rendering as well, since playback reads it from the clip and not
    // from the recipe.
    EXPECT_EQ(built.group, AudioGroup::Voice);

    SoundRecipe bad;
    EXPECT_FALSE(ParseSoundRecipe("hello", recipe("Shouting"), bad, errors));
    ASSERT_FALSE(errors.empty());
    // The error list is shared with the successful parse above, so the last entry is the one to
    // inspect.
    EXPECT_NE(errors.back().find("group"), std::string::npos) << errors.back();
}

}  // namespace
