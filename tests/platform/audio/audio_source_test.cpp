/*
 * Exercises AudioSource inside a stepped world: how long sounds last, how one-shots sit beside the
 * main voice, and what stopping, deactivating or destroying an object does. A source hands its
 * plays to the world's AudioSystem, which drives a headless recorder, so the tests need no sound
 * device. The recorder offers two views: a lasting history of plays and a count of voices sounding
 * now. Time moves only when a test advances the world, which makes frame-exact checks possible at
 * 60 frames a second. The last tests cover a system made on demand and clips that keep their
 * length without samples.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace vr;

namespace {

// The tests depend on the name and length of the clip, not on how it sounds.
AudioClip Silence(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.SetSamples(synth::Buffer(synth::SamplesFor(seconds), 0.1f));
    return c;
}

// A world with a headless audio system holding a 0.5 s clip ("half") and a 2 s clip ("long").
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = world.AddSystem<AudioSystem>(nullptr, "");
        audio->clips().Add(Silence("half", 0.5f));
        audio->clips().Add(Silence("long", 2.0f));
        rec = audio->recorder();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null recorder.
        ASSERT_NE(rec, nullptr);
        world.AdvanceFrames(7);  // start off the zero of the clock
    }
    // With an empty clip name the source has no main sound and serves for one-shots alone.
    AudioSource* MakeSource(const std::string& name, const std::string& clip) {
        GameObject* go = world.CreateObject(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clipName = clip;
        return s;
    }

    World world;
    AudioSystem* audio = nullptr;
    HeadlessAudioBackend* rec = nullptr;
};

// At 60 frames a second the 0.5 s clip lasts 30 frames, divided by pitch: 15 at pitch 2 and 60 at
// pitch 0.5. Checking one frame before the end and again at the end pins the exact frame.
TEST_F(AudioSourceTest, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // at 60 frames a second
    };
    for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource("Speaker", "half");
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        world.AdvanceFrames(c.framesPlaying - 1);
        EXPECT_TRUE(s->isPlaying()) << "just before the end";
        world.AdvanceFrames(1);
        EXPECT_FALSE(s->isPlaying()) << "at the end";
        EXPECT_FLOAT_EQ(s->clipLength(), 0.5f) << "the clip's length does not depend on pitch";
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    AudioSource* s = MakeSource("Trimmer", "half");
    s->loop = true;
    s->Play();
    // Ten seconds is twenty times the clip length, so without looping the voice would be long
    // gone.
    world.Advance(10);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->soundingCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheMainVoiceWithoutInterruptingIt) {
    AudioSource* s = MakeSource("Channel", "long");
    s->Play();
    world.Advance(0.5);
    s->PlayOneShot("half");
    s->PlayOneShot("half", 0.25f);
    EXPECT_EQ(rec->soundingCount(), 3u) << "both one-shots sound together with the main voice";
    world.Advance(1.0);  // one-shots over, main voice at 1.5 of 2 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec->soundingCount(), 1u);
    world.Advance(0.5);
    EXPECT_FALSE(s->isPlaying()) << "the main voice ends on its own schedule";

    // The history keeps ended plays, so all three are still listed although nothing sounds any
    // more. Entries are in play order: the main voice first, then the two one-shots.
    ASSERT_EQ(rec->plays().size(), 3u);
    EXPECT_FALSE(rec->plays()[0].oneShot);
    EXPECT_TRUE(rec->plays()[1].oneShot);
    EXPECT_FLOAT_EQ(rec->plays()[2].volume, 0.25f);
}

// The source has no main clip, so isPlaying has to take one-shots into account. The 0.5 s one-shot
// ends on frame 30.
TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
    AudioSource* s = MakeSource("Channel", "");
    s->PlayOneShot("half");
    world.AdvanceFrames(29);
    EXPECT_TRUE(s->isPlaying());
    world.AdvanceFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoice) {
    AudioSource* s = MakeSource("Speaker", "half");
    s->Play();
    world.AdvanceFrames(20);
    s->Play();
    EXPECT_EQ(rec->soundingCount(), 1u) << "the first play was replaced, not doubled";
    // This is frame 49 after the first play, which would have ended at frame 30; still playing
    // here proves that the end time was moved.
    world.AdvanceFrames(29);
    EXPECT_TRUE(s->isPlaying()) << "the restart counts from the second play";
    world.AdvanceFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopSilencesOneShotsToo) {
    AudioSource* s = MakeSource("Channel", "long");
    s->Play();
    s->PlayOneShot("long");
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->soundingCount(), 0u);
}

// The wait and the clip both last 0.5 s and run out together. The voice must count as ended by the
// time the routine resumes, or the check would skip a replay and the total would fall below 5.
TEST_F(AudioSourceTest, AWaitOfTheClipLengthSeesTheClipEnded) {
    // The scanner's repeater waits the clip length, then replays the clip if it is not playing.
    struct Repeater : Component {
        AudioSource* source = nullptr;
        int replays = 0;
        Routine Loop() {
            for (int i = 0; i < 5; ++i) {
                if (!source->isPlaying()) {
                    source->Play();
                    ++replays;
                }
                co_await WaitForSeconds(source->clipLength());
            }
        }
    };
    AudioSource* s = MakeSource("Scanner", "half");
    auto* r = s->gameObject()->AddComponent<Repeater>();
    r->source = s;
    r->StartRoutine(r->Loop());
    // Replays fall at about 0, 0.5, 1.0, 1.5 and 2.0 s, so 2.6 s leaves room for all five.
    world.Advance(2.6);
    EXPECT_EQ(r->replays, 5);
    EXPECT_EQ(rec->Count("half", "Scanner"), 5);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheObjectIsActivated) {
    GameObject* go = world.CreateObject("Music");
    // The object is inactive before the source is added, so the clip name and playOnAwake are in
    // place when it is first activated.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clipName = "half";
    s->playOnAwake = true;
    EXPECT_EQ(rec->plays().size(), 0u);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivation stops it";
    go->SetActive(true);
    EXPECT_EQ(rec->Count("half", "Music"), 2);
}

TEST_F(AudioSourceTest, DeactivatingAParentStopsEverySoundAndInactiveSourcesIgnorePlays) {
    GameObject* parent = world.CreateObject("Hands");
    AudioSource* s = MakeSource("Trimmer", "half");
    s->transform()->SetParent(&parent->transform());
    // The looping main voice would not end by itself, so silence afterwards can come only from the
    // deactivation.
    s->loop = true;
    s->Play();
    s->PlayOneShot("long");
    parent->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->soundingCount(), 0u);
    s->Play();
    s->PlayOneShot("half");
    EXPECT_FALSE(s->isPlaying());
    // The two records are the plays made before the parent was deactivated.
    EXPECT_EQ(rec->plays().size(), 2u) << "nothing was recorded while inactive";
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSounds) {
    AudioSource* s = MakeSource("Item", "long");
    // Looping rules out that the sound merely ran out before the check.
    s->loop = true;
    s->Play();
    world.Destroy(s->gameObject());
    world.Step();
    EXPECT_EQ(audio->VoiceCount(), 0);
    EXPECT_EQ(rec->soundingCount(), 0u);
}

TEST_F(AudioSourceTest, RecordsEveryPlayWithSourceClipTimeAndKind) {
    AudioSource* a = MakeSource("QuestAudio", "half");
    AudioSource* b = MakeSource("ExtraAudio", "");
    // The fixture has already advanced the clock, so recorded times are compared with this start
    // and not with zero.
    const double t0 = world.time.time;
    a->Play();
    world.Advance(1);
    b->PlayOneShot("long", 0.5f);
    const auto& p = rec->plays();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].source, "QuestAudio");
    EXPECT_EQ(p[0].clip, "half");
    EXPECT_DOUBLE_EQ(p[0].time, t0);
    EXPECT_FALSE(p[0].oneShot);
    EXPECT_EQ(p[1].source, "ExtraAudio");
    EXPECT_EQ(p[1].clip, "long");
    // A tolerance is used here because the clock has moved on by a second in frame steps, while
    // the first play is compared with an untouched clock reading.
    EXPECT_NEAR(p[1].time, t0 + 1, 1e-6);
    EXPECT_TRUE(p[1].oneShot);
    EXPECT_EQ(rec->Count("long"), 1);
    // The clip was played, but by the other source, so the count filtered by source name must be
    // zero.
    EXPECT_EQ(rec->Count("long", "QuestAudio"), 0);
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToSoundsAlreadyPlaying) {
    AudioSource* s = MakeSource("Music", "long");
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot("long", 0.5f);
    s->mute = true;
    // volume and mute are plain fields on the source; a step passes their new values on to voices
    // that are already sounding.
    world.Step();
    EXPECT_FLOAT_EQ(rec->VolumeOf(1), 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "a muted source still plays";
    s->mute = false;
    s->volume = 0.5f;
    world.Step();
    EXPECT_FLOAT_EQ(rec->VolumeOf(1), 0.5f);
    // Voice 2 is the one-shot, which keeps its own scale of 0.5: 0.5 times the source's new 0.5
    // gives 0.25.
    EXPECT_FLOAT_EQ(rec->VolumeOf(2), 0.25f);
}

TEST_F(AudioSourceTest, GlobalVolumeAndMuteReachTheBackend) {
    audio->SetMasterVolume(0.3f);
    audio->SetMuted(true);
    // Muting leaves the stored volume at 0.3, so unmuting can bring back the same level.
    EXPECT_FLOAT_EQ(rec->masterVolume(), 0.3f);
    EXPECT_TRUE(rec->masterMuted());
    audio->SetMasterVolume(7);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, UnknownClipPlaysNothingAndIsReportedOnce) {
    // The log is shared by the whole process, so it is emptied first to make the error count cover
    // this test alone.
    Log::Clear();
    AudioSource* s = MakeSource("Speaker", "no_such_clip");
    s->Play();
    s->Play();
    s->PlayOneShot("no_such_clip");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->plays().size(), 0u);
    EXPECT_EQ(s->clipLength(), 0.0f);
    // Three plays and a length query all miss the same clip, yet a single error is logged.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains("Audio: no clip named \"no_such_clip\"", LogLevel::Error));
    Log::Clear();
}

TEST(AudioSystemTest, SourcesFindOrMakeTheSystemAndTheShippedClips) {
    World world;
    GameObject* go = world.CreateObject("Menu");
    auto* s = go->AddComponent<AudioSource>();
    EXPECT_EQ(world.GetSystem<AudioSystem>(), nullptr) << "stopping or asking needs no system";
    EXPECT_FALSE(s->isPlaying());
    // The first real play creates the audio system; the isPlaying query before it answered false
    // without making one.
    s->PlayOneShot("click");
    ASSERT_NE(world.GetSystem<AudioSystem>(), nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::Of(world).recorder()->Count("click", "Menu"), 1);
}

// A run that plays no sound keeps a recipe's length without rendering it: the voice lasts as
// long as the real clip would, and a library that does want samples still gets them.
TEST(AudioSourceWithoutSamples, PlaysForTheLengthTheRecipeWouldRender) {
    // "beep" is an ordinary 0.5 s sound, while "hush" has gain 0 and so renders to nothing
    // audible.
    const auto recipes = nlohmann::json::parse(R"({
      "beep": { "duration": 0.5, "seed": 77101, "layers": [ { "wave": "square", "freq": 660 } ] },
      "hush": { "duration": 0.3, "seed": 77102, "layers": [ { "wave": "sine", "freq": 440, "gain": 0 } ] }
    })");
    std::vector<std::string> errors;
    World world;
    auto* audio = world.AddSystem<AudioSystem>(nullptr, "");
    // Switched off before any clip is fetched, so "beep" is made as a placeholder with a length
    // and no samples.
    audio->clips().KeepSamples(false);
    ASSERT_TRUE(audio->clips().AddRecipes(recipes, "test", errors));
    world.AdvanceFrames(7);

    // A second library with default settings renders real samples, which gives the length the
    // placeholder has to match.
    AudioClips rendered;
    ASSERT_TRUE(rendered.AddRecipes(recipes, "test", errors));
    auto real = rendered.Get("beep");
    ASSERT_TRUE(real);
    ASSERT_FALSE(real->pcm.empty());

    auto quiet = audio->clips().Get("beep");
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(quiet->pcm.empty());
    EXPECT_FLOAT_EQ(quiet->length(), real->length());
    // What the run already rendered is not taken for the placeholder, nor the other way round.
    AudioClips later;
    ASSERT_TRUE(later.AddRecipes(recipes, "test", errors));
    auto again = later.Get("beep");
    ASSERT_TRUE(again);
    // This library asks after the placeholder was made and still has to receive the same samples
    // as the first rendering.
    EXPECT_EQ(again->pcm, real->pcm);

    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clipName = "beep";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 0.5 s is 30 frames, the same as for a clip with samples, so game timing does not depend on
    // whether samples are kept.
    world.AdvanceFrames(29);
    EXPECT_TRUE(source->isPlaying()) << "just before the end";
    world.AdvanceFrames(1);
    EXPECT_FALSE(source->isPlaying()) << "at the end";
    // The price: a recipe that renders nothing is not found out here.
    EXPECT_TRUE(audio->clips().Get("hush"));
    // The print level applies to the whole process, so the old value is saved here and put back
    // after the expected error.
    const LogLevel was = Log::PrintLevel();
    Log::SetPrintLevel(LogLevel::Off);  // the error it logs is expected
    // The library that does render notices that "hush" comes out silent and gives no clip for it.
    EXPECT_FALSE(rendered.Get("hush"));
    Log::SetPrintLevel(was);
}

}  // namespace
