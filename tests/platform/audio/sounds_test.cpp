/*
 * Follows sounds from JSON recipes to samples, and on to WAV files and the mixer. The sounds file
 * the audio system loads by default must parse without errors and build into audible clips, while
 * faulty recipes must be refused with a message that names the clip and the field.
 * ParseSoundRecipe checks a recipe and BuildSound renders it; AudioClips wraps both for a whole
 * document and hands out clips by name. Tests on shipped sounds share one library that is loaded
 * on first use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/wav_file.h"

using namespace vr;

namespace {

// The static is filled once, on the first call, so the file is read a single time per run. A load
// error is reported in whichever test happens to call first.
AudioClips& Shipped() {
    static AudioClips clips = [] {
        AudioClips c;
        std::vector<std::string> errors;
        c.LoadRecipes(AudioSystem::DefaultSoundsFile(), errors);
        // The message is evaluated only when the check fails, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return c;
    }();
    return clips;
}

// First the clips listed here must exist, then every recipe in the file is built, listed or not. A
// new recipe is therefore covered without any change here.
TEST(ShippedSoundsTest, EveryRecipeBuildsAnAudibleUnclippedClip) {
    AudioClips& clips = Shipped();
    const auto names = clips.Names();
    for (const char* needed : {"click",
                               "punch1",
                               "punch2",
                               "whoosh",
                               "coin",
                               "applause",
                               "notification_success",
                               "notification_wrong",
                               "cry",
                               "cut",
                               "trimmer_buzz",
                               "engine",
                               "typing",
                               "traffic",
                               "scanner_beep",
                               "door",
                               "stamp",
                               "bgm",
                               "voice_male_happy",
                               "voice_male_angry",
                               "voice_male_surprised",
                               "voice_male_pain",
                               "voice_female_happy",
                               "voice_female_angry",
                               "voice_female_surprised",
                               "voice_female_pain"})
        EXPECT_TRUE(clips.Has(needed)) << needed;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        // Build comes before Get because it gives the reason for a failure, while Get only returns
        // an empty pointer.
        ASSERT_TRUE(clips.Build(name, error)) << error;
        auto clip = clips.Get(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.02f);
        // A peak of at most 1 means the samples stay within full scale; the level check after it
        // catches a clip that builds but could hardly be heard.
        EXPECT_LE(synth::Peak(clip->Samples()), 1.0f);
        EXPECT_GT(synth::Rms(clip->Samples()), 0.02f) << "audible";
    }
}

// Guards against recipes that differ in name only: same mood with another voice, same voice with
// another mood, and the two punches.
TEST(ShippedSoundsTest, DistinctClipsSoundDifferent) {
    AudioClips& clips = Shipped();
    auto a = clips.Get("voice_male_happy"), b = clips.Get("voice_female_happy"),
         c = clips.Get("voice_male_angry");
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->pcm, b->pcm);
    EXPECT_NE(a->pcm, c->pcm);
    EXPECT_NE(clips.Get("punch1")->pcm, clips.Get("punch2")->pcm);
}

TEST(ShippedSoundsTest, LoopsJoinWithoutAJump) {
    // A loop's last sample flows into its first: no step bigger than the clip's own steps.
    for (const char* name : {"bgm", "trimmer_buzz", "traffic", "typing"}) {
        SCOPED_TRACE(name);
        auto clip = Shipped().Get(name);
        ASSERT_TRUE(clip);
        const auto s = clip->Samples();
        // The largest step between neighbouring samples is the clip's own measure of what sounds
        // smooth. If that is 0.05, the seam may be up to about 0.05003; noisy clips get more room
        // than smooth ones.
        float maxStep = 0;
        for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
        // One 16-bit step of slack: both ends are rounded.
        EXPECT_LE(std::abs(s.front() - s.back()), maxStep + 1.0f / 32767);
    }
}

// The recipe is noise and names no seed, so this holds only if the default seed is fixed. One clip
// comes through the library, the other straight from the parser and builder.
TEST(ShippedSoundsTest, RebuildingGivesTheSameSamples) {
    AudioClips fresh;
    std::vector<std::string> errors;
    // The extra braces round the wave make "layers" an array with one object in it, as the parser
    // expects.
    nlohmann::json doc = {{"x", {{"duration", 0.3}, {"layers", {{{"wave", "pink"}}}}}}};
    ASSERT_TRUE(fresh.AddRecipes(doc, "a.json", errors));
    SoundRecipe r;
    ASSERT_TRUE(ParseSoundRecipe("x", doc["x"], r, errors));
    AudioClip direct;
    std::string error;
    ASSERT_TRUE(BuildSound(r, direct, error));
    EXPECT_EQ(fresh.Get("x")->pcm, direct.pcm);
}

// Each recipe has one fault. Parsing must fail, and the first message must contain the expected
// text; it may go on after it, which is why some entries stop in mid-sentence.
TEST(SoundRecipeTest, ProblemsNameTheClipAndTheField) {
    struct Case {
        const char* recipe;
        const char* expected;
    };
    // Indexes in the messages count from 0: layers[0].notes[1][1] is the second note of the chord
    // in the second step of the first layer, here the 0 in ["C3", 0]. The octave 4294967304 is
    // 2^32 + 8, so 32 bits would keep only the 8.
    const Case cases[] = {
        {R"({"layers": [{"wave": "sine"}]})", R"(clip "bad": duration: missing)"},
        {R"({"duration": 1, "layers": [{"wave": "sqare"}]})",
         R"(clip "bad": layers[0].wave: unknown wave "sqare")"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": "H9"}]})",
         R"(clip "bad": layers[0].freq: "H9" is not a note name)"},
        {R"({"duration": 1, "layers": [{"wave": "sine"}, {"wave": "sine", "gain": "loud"}]})",
         R"(clip "bad": layers[1].gain: expected a number, got a string)"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "sustain": 2}]})",
         R"(clip "bad": layers[0].sustain: must lie between 0 and 1)"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "atack": 0.1}]})",
         R"(clip "bad": layers[0].atack: unknown field)"},
        {R"({"duration": 1, "layers": [{"wave": "saw", "notes": ["A2", ["C3", 0]]}]})",
         R"(clip "bad": layers[0].notes[1][1]: frequency must lie)"},
        {R"({"duration": 1, "layers": [{"wave": "babble", "voice": {"pitch": 5}}]})",
         R"(clip "bad": layers[0].voice.pitch: must lie between 40)"},
        {R"({"duration": 1, "layers": [{"wave": "white", "pattern": "x-x"}]})",
         R"(clip "bad": layers[0].pattern:)"},
        {R"({"duration": 1, "layers": []})", R"(clip "bad": layers: expected a non-empty array)"},
        // Found by fuzzing: a long octave overflowed, and 4294967304 wrapped round to A8.
        {R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": "A4294967304"}]})",
         R"(layers[0].freq: "A4294967304" is not a note name)"},
        {R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": "C#99999999999999999999"}]})",
         R"(layers[0].freq: "C#99999999999999999999" is not a note name)"},
        {R"({"duration": 0.1, "layers": [{"wave": "saw", "notes": ["A2", ["Eb10", "G4"]]}]})",
         R"(layers[0].notes[1][0]: "Eb10" is not a note name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::vector<std::string> errors;
        SoundRecipe r;
        EXPECT_FALSE(ParseSoundRecipe("bad", nlohmann::json::parse(c.recipe), r, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

// One faulty recipe makes AddRecipes return false, yet the others are still added. So the result
// says whether all was well, not whether the library can be used.
TEST(SoundRecipeTest, ABadRecipeDoesNotSinkTheGoodOnesAndSilenceIsAnError) {
    AudioClips clips;
    std::vector<std::string> errors;
    auto doc = nlohmann::json::parse(R"({
        "good": {"duration": 0.2, "layers": [{"wave": "sine", "freq": "A4"}]},
        "bad": {"duration": 0.2, "layers": [{"wave": "sine", "peek": 1}]},
        "mute": {"duration": 0.2, "layers": [{"wave": "sine", "gain": 0}]}})");
    EXPECT_FALSE(clips.AddRecipes(doc, "sounds/test.json", errors));
    // Only the misspelt field is reported here. A gain of 0 is a legal value, so the silent clip
    // passes the parser and is refused later, when it is built and its samples are known.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], R"(sounds/test.json: clip "bad": layers[0].peek: unknown field)");
    EXPECT_TRUE(clips.Get("good"));
    EXPECT_FALSE(clips.Has("bad"));
    std::string error;
    EXPECT_FALSE(clips.Build("mute", error));
    EXPECT_NE(error.find("clip \"mute\": renders silence"), std::string::npos);
}

// Each character is one step of 0.25 seconds: "x" is a full hit, "." a rest and "o" a hit at half
// level. "x.o." therefore sounds at 0.0 and 0.5 seconds, for 0.1 seconds each time.
TEST(SoundRecipeTest, PatternsPlaceHitsOnTheirSteps) {
    std::vector<std::string> errors;
    SoundRecipe r;
    ASSERT_TRUE(ParseSoundRecipe("beat", nlohmann::json::parse(R"({"duration": 1, "peak": 1, "layers": [
        {"wave": "sine", "freq": 1000, "pattern": "x.o.", "step": 0.25, "length": 0.1}]})"),
                                 r, errors));
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(BuildSound(r, clip, error));
    const synth::Buffer samples = clip.Samples();
    // Peak level between two times in seconds, with the end not included. Windows that touch, such
    // as 0.0 to 0.1 and 0.1 to 0.5, share no sample, so a hit can't leak into the rest that
    // follows.
    auto level = [&](double from, double to) {
        synth::Buffer w(samples.begin() + static_cast<long>(synth::SamplesFor(from)),
                        samples.begin() + static_cast<long>(synth::SamplesFor(to)));
        return synth::Peak(w);
    };
    EXPECT_NEAR(level(0.0, 0.1), 1.0f, 0.01f);
    EXPECT_LT(level(0.1, 0.5), 1e-6f) << "rest";
    EXPECT_NEAR(level(0.5, 0.6), 0.5f, 0.01f) << "soft hit";
    EXPECT_LT(level(0.6, 1.0), 1e-6f);
}

TEST(WavFileTest, WrittenClipLoadsBackAsTheSameSound) {
    // This is a copy of the clip, so the shared library's own stays as it is.
    AudioClip clip = *Shipped().Get("coin");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vr_audio_test_" + std::to_string(::getpid()) + ".wav"))
            .string();
    std::string error;
    ASSERT_TRUE(WriteWav(clip, path, error)) << error;
    AudioClips clips;
    ASSERT_TRUE(clips.LoadWav("coin_wav", path, error)) << error;
    // The file goes before the clip is fetched, so LoadWav must already have read the samples. It
    // also sets up the last check, where the same path no longer loads.
    std::filesystem::remove(path);
    auto back = clips.Get("coin_wav");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pcm, clip.pcm) << "16-bit samples survive the file unchanged";
    EXPECT_FALSE(clips.LoadWav("none", path, error));
}

// The dummy driver lets the mixer open and run on machines without sound hardware. Voices are
// known by the numbers the caller gives them, and later calls refer to those.
TEST(MixerBackendTest, RunsOnTheDummyDriverWithoutASoundCard) {
    MixerAudioBackend mixer("dummy");
    ASSERT_TRUE(mixer.open());
    EXPECT_EQ(mixer.driver(), "dummy");
    VoiceStart s;
    s.voice = 1;
    s.clip = Shipped().Get("click");
    s.volume = 0.5f;
    mixer.Start(s);
    // The same struct is used again for a second voice: it keeps the clip and volume and adds a
    // pitch change and looping.
    s.voice = 2;
    s.pitch = 1.5f;
    s.loop = true;
    mixer.Start(s);
    mixer.SetVolume(2, 0.1f);
    mixer.SetMaster(0.5f, true);
    mixer.Stop(2);
    mixer.Stop(99);  // unknown voices are ignored
    mixer.Finished(1);
    // Playback runs on its own time, so whether voice 1 has ended can't be known here. Voice 2 was
    // stopped, which leaves at most one.
    EXPECT_LE(mixer.playing(), 1u) << "the loop is gone; the one-shot may still be playing out";
}

}  // namespace
