// The player's settings on the real game: kept in the preference file across runs, read back with
// damaged values replaced by their defaults, and applied the moment they change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/feedback/game_feel_manager.h"
#include "game/settings/settings_store.h"
#include "game/state/gameplay_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/input/first_person_controller.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "tests/game/settings/settings_world.h"

namespace vr::game {
namespace {

using testing::DataDir;
using testing::SettingsOf;
using testing::StartGame;
using testing::WarnedAbout;

// The four volumes differ from one another, so two keys mixed up in the file would show. Each
// switch is set against its default, so one that was not saved would come back wrong.
SettingsValues Chosen() {
    SettingsValues v;
    v.masterVolume = 50;
    v.musicVolume = 30;
    v.effectsVolume = 80;
    v.voiceVolume = 40;
    v.mouseSensitivity = 150;
    v.invertY = true;
    v.reduceMotion = true;
    v.captions = false;
    v.fullscreen = true;
    v.windowWidth = 1600;
    v.windowHeight = 900;
    v.vsync = false;
    return v;
}

// An object without an AudioSource gives null with no failure recorded, so callers have to check
// the result themselves.
AudioSource* Source(World& world, const char* path) {
    GameObject* go = world.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

TEST(Settings, SurviveARestartAndAreAppliedToTheNextRun) {
    DataDir dir;
    {
        // The first world ends with this block, so what the second one knows of the choice can
        // have come from the folder alone.
        auto first = StartGame(dir);
        SettingsOf(*first).Set(Chosen());
    }  // no flush at quit: the change saved itself

    auto second = StartGame(dir, "MainMenu");
    EXPECT_EQ(SettingsOf(*second).values(), Chosen());

    AudioSystem& audio = AudioSystem::Of(*second);
    AudioSource* music = Source(*second, "MainMenu/BGMusic");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());
    // Master 50 and music 30 multiply to 0.5 * 0.3 = 0.15 of the source's own volume.
    EXPECT_NEAR(audio.EffectiveGain(*music), 0.5f * 0.3f * music->volume, 1e-5f);
    // What the sound device is told: the group in the voice's level, the master on its own.
    const PlayRecord* play = audio.recorder()->Last();
    ASSERT_NE(play, nullptr);
    // The number of plays so far serves as the number of the latest voice, which holds while
    // voices are numbered from 1 in the order they start. The music also has to be the last sound
    // started, or another voice's level is read.
    EXPECT_NEAR(audio.recorder()->VolumeOf(static_cast<uint64_t>(audio.recorder()->plays().size())) *
                    audio.recorder()->masterVolume(),
                0.5f * 0.3f * music->volume, 1e-5f);

    ASSERT_TRUE(SceneManager::Of(*second)->LoadSceneNow("Gameplay").ok());
    second->Step();
    auto* rig = second->FindObjectOfType<FirstPersonController>(true);
    ASSERT_NE(rig, nullptr);
    // Sensitivity is kept as a percentage, and the rig takes it as a factor: 150 becomes 1.5. This
    // rig was created after the settings were loaded, so they must also reach objects that come
    // later.
    EXPECT_FLOAT_EQ(rig->sensitivityScale, 1.5f);
    EXPECT_TRUE(rig->invertY);
}

// Defaults stay out of the file. Were they written at the first start, a later change of a default
// would not reach players who never touched that setting.
TEST(Settings, UntouchedSettingsLeaveNoKeysAndTheDefaultsApply) {
    DataDir dir;
    auto world = StartGame(dir, "MainMenu");
    EXPECT_EQ(SettingsOf(*world).values(), SettingsValues{});
    // Goes through the table of fields, so a setting added there is covered without a change here.
    for (const SettingField& f : SettingFields()) EXPECT_FALSE(PlayerPrefs::HasKey(f.key)) << f.key;
    EXPECT_FLOAT_EQ(AudioSystem::Of(*world).groupVolume(AudioGroup::Music),
                    SettingsValues{}.musicVolume / 100.0f);
}

// Uses the store's own writer, so the file around a damaged number is well formed and that number
// is the one thing wrong with it.
std::string PrefsWith(const std::map<std::string, int32_t>& ints) {
    return PrefsStore::Serialize(ints);
}

// A bad value costs the player that one setting. Sound values beside it in the same file are kept,
// and the warning names the key at fault.
TEST(Settings, ADamagedValueFallsBackToItsDefaultWithAWarning) {
    struct Case {
        const char* name;
        std::string file;
        const char* key;      // the damaged one
        const char* keptKey;  // a sound one beside it, or nullptr
        int kept;
    };
    // Written out by hand because PrefsWith takes integers and cannot put a string where a number
    // belongs.
    const std::string stringWhereANumberIs =
        R"({"format": "velvet-rope-prefs", "version": 1, "ints": {"Settings.MasterVolume": "loud"}})";
    // Bad numbers are not pulled to the nearest limit: a voice volume of -5 gives the default of
    // 100 and not 0. Zero itself is no damage for a switch, so Vsync 0 is kept although its
    // default is on.
    const Case cases[] = {
        {"a volume above 100", PrefsWith({{"Settings.MasterVolume", 250}, {"Settings.MusicVolume", 20}}),
         "Settings.MasterVolume", "Settings.MusicVolume", 20},
        {"a negative volume", PrefsWith({{"Settings.VoiceVolume", -5}, {"Settings.EffectsVolume", 60}}),
         "Settings.VoiceVolume", "Settings.EffectsVolume", 60},
        {"no sensitivity at all", PrefsWith({{"Settings.MouseSensitivity", 0}}), "Settings.MouseSensitivity",
         nullptr, 0},
        {"a switch that is neither on nor off", PrefsWith({{"Settings.InvertY", 7}, {"Settings.Vsync", 0}}),
         "Settings.InvertY", "Settings.Vsync", 0},
        {"a window too small to use", PrefsWith({{"Settings.WindowWidth", 10}}), "Settings.WindowWidth",
         nullptr, 0},
        {"a string where a number is", stringWhereANumberIs, "Settings.MasterVolume", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        dir.WritePrefs(c.file);
        // Cleared just before the start, so a warning found afterwards belongs to this case and
        // not to an earlier one.
        Log::Clear();
        auto world = StartGame(dir);
        const SettingsValues& v = SettingsOf(*world).values();
        const SettingField* damaged = nullptr;
        for (const SettingField& f : SettingFields())
            if (std::string(f.key) == c.key) damaged = &f;
        // Catches a key misspelt in the table above, which would otherwise end in a null access on
        // the next line.
        ASSERT_NE(damaged, nullptr);
        EXPECT_EQ(damaged->Get(v), damaged->Get(SettingsValues{}));
        EXPECT_TRUE(WarnedAbout({c.key})) << "no warning names " << c.key;
        if (c.keptKey)
            for (const SettingField& f : SettingFields())
                if (std::string(f.key) == c.keptKey) {
                    EXPECT_EQ(f.Get(v), c.kept) << c.keptKey;
                }
        // What is applied is the default, not the damaged number.
        EXPECT_FLOAT_EQ(AudioSystem::Of(*world).masterVolume() * 100, static_cast<float>(v.masterVolume));
    }
}

TEST(Settings, WithAPreferenceFileThatCannotBeReadTheyStillApplyAndNeverReplaceIt) {
    DataDir dir;
    // A folder under the file's name cannot be read as preferences. It has to be there before the
    // game starts, since that is when they are loaded.
    std::filesystem::create_directory(dir.path() / PrefsStore::kFileName);  // not a file at all
    auto world = StartGame(dir);
    // Cleared after the start, so whatever was logged while loading does not count against the
    // settings below.
    Log::Clear();
    SettingsValues v = SettingsOf(*world).values();
    v.musicVolume = 20;
    SettingsOf(*world).Set(v);
    v.musicVolume = 30;
    // The second change stands for the player pressing on: it must still be applied, and it must
    // not add a warning either.
    SettingsOf(*world).Set(v);
    EXPECT_FLOAT_EQ(AudioSystem::Of(*world).groupVolume(AudioGroup::Music), 0.3f);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / PrefsStore::kFileName));
    // The store has said so once; the settings add no line per press.
    EXPECT_FALSE(WarnedAbout({"Settings"}));
}

// The gameplay scene as the player pauses it to change a setting.
class AppliedAtOnce : public ::testing::Test {
protected:
    void SetUp() override {
        world = StartGame(dir, "Gameplay");
        // This pointer is good for the scene loaded here. A test that loads the scene again has to
        // look the rig up anew.
        rig = world->FindObjectOfType<FirstPersonController>(true);
        ASSERT_NE(rig, nullptr);
    }
    DataDir dir;
    std::unique_ptr<GameWorld> world;
    FirstPersonController* rig = nullptr;
};

// No frame is run between Set and the check, so a setting that is picked up in some later update
// fails here.
TEST_F(AppliedAtOnce, EachSettingTakesEffectWithoutAFrameOrARestart) {
    struct Case {
        const char* name;
        std::function<void(SettingsValues&)> change;
        std::function<bool(World&)> applied;
    };
    // The volume cases hold this helper by reference, so it has to stay in scope as long as they
    // do.
    const auto group = [](World& w, AudioGroup g) { return AudioSystem::Of(w).groupVolume(g); };
    const Case cases[] = {
        {"master volume", [](SettingsValues& v) { v.masterVolume = 40; },
         [](World& w) { return AudioSystem::Of(w).masterVolume() == 0.4f; }},
        {"music volume", [](SettingsValues& v) { v.musicVolume = 20; },
         [&](World& w) { return group(w, AudioGroup::Music) == 0.2f; }},
        {"effects volume", [](SettingsValues& v) { v.effectsVolume = 50; },
         [&](World& w) { return group(w, AudioGroup::Effects) == 0.5f; }},
        {"voice volume", [](SettingsValues& v) { v.voiceVolume = 30; },
         [&](World& w) { return group(w, AudioGroup::Voice) == 0.3f; }},
        {"mouse sensitivity", [](SettingsValues& v) { v.mouseSensitivity = 200; },
         [this](World&) { return rig->sensitivityScale == 2.0f; }},
        {"invert Y", [](SettingsValues& v) { v.invertY = true; }, [this](World&) { return rig->invertY; }},
        {"reduce motion", [](SettingsValues& v) { v.reduceMotion = true; },
         [](World& w) { return SettingsSystem::ReduceMotion(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSystem& settings = SettingsOf(*world);
        settings.ResetToDefaults();
        // Guards against an empty proof: if a default were ever changed to a case's value, the
        // check after Set would pass without Set doing anything.
        ASSERT_FALSE(c.applied(*world)) << "already so before the change";
        SettingsValues v = settings.values();
        c.change(v);
        settings.Set(v);
        EXPECT_TRUE(c.applied(*world));
        // And it is in the file now, not only at quit.
        PrefsStore onDisk;
        onDisk.Load(dir.path() / PrefsStore::kFileName);
        // The whole set is compared, so a save that stores the changed field but spoils another
        // one fails too.
        EXPECT_EQ(ReadSettings(onDisk), v);
    }
}

// Each load of the scene brings a new rig, which must get the look settings without a further call
// to Set.
TEST_F(AppliedAtOnce, TheRigOfEachReloadTakesTheLookWhileCustomersComeAndGo) {
    SettingsValues v = SettingsOf(*world).values();
    v.mouseSensitivity = 250;
    v.invertY = true;
    SettingsOf(*world).Set(v);
    for (int reload = 0; reload < 3; ++reload) {
        SCOPED_TRACE(reload);
        ASSERT_TRUE(SceneManager::Of(*world)->LoadSceneNow("Gameplay").ok());
        // The frames let the scene get under way, so values that are right at loading but
        // overwritten soon after are caught.
        for (int frame = 0; frame < 120; ++frame) world->Step();
        auto* fresh = world->FindObjectOfType<FirstPersonController>(true);
        ASSERT_NE(fresh, nullptr);
        // 250 percent becomes a factor of 2.5. The rig is looked up again on each round because
        // the reload replaced the one before.
        EXPECT_FLOAT_EQ(fresh->sensitivityScale, 2.5f);
        EXPECT_TRUE(fresh->invertY);
    }
}

TEST_F(AppliedAtOnce, TheCustomersVoicesFollowTheVoiceLevelAndTheMusicTheMusicLevel) {
    SettingsValues v = SettingsOf(*world).values();
    v.voiceVolume = 25;
    v.musicVolume = 60;
    // Voice 25, music 60 and effects 100 are three different levels, so a sound counted in the
    // wrong group gives a wrong gain. The master stays at its full default and drops out of the
    // products below.
    v.effectsVolume = 100;
    SettingsOf(*world).Set(v);
    AudioSystem& audio = AudioSystem::Of(*world);
    AudioSource* music = Source(*world, "BGMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(audio.EffectiveGain(*music), 0.6f * music->volume, 1e-5f);
    // Voice lines reach the player on the reaction channel and on the quests' shared channel alike.
    for (const char* line : {"voice_male_happy", "voice_female_pain", "cry"}) {
        SCOPED_TRACE(line);
        auto clip = audio.clips().Get(line);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(GameplayManager::instance && GameplayManager::instance->customerResponse);
        // The clip is passed along with the source because the line being spoken has a say in the
        // group. The voice level of 25 then gives 0.25 of the source's own volume.
        EXPECT_NEAR(audio.EffectiveGain(*GameplayManager::instance->customerResponse, clip.get()),
                    0.25f * GameplayManager::instance->customerResponse->volume, 1e-5f);
        AudioSource effectsChannel;
        // Nothing has been set on this source, so the clip alone must be what puts the sound in
        // the voice group.
        EXPECT_EQ(AudioSystem::GroupOf(&effectsChannel, clip.get()), AudioGroup::Voice);
    }
}

TEST_F(AppliedAtOnce, ReducedMotionTurnsTheShakeAndTheSlowMotionDown) {
    ASSERT_TRUE(GameFeelManager::instance);
    GameFeelManager& feel = *GameFeelManager::instance;
    // The cutscene is ended first so that the measured camera is the one the player looks through.
    GameplayManager::instance->StopCutscene();  // the player's own view
    world->Step();
    GameObject* camera = world->Find("Player/Main Camera");
    ASSERT_NE(camera, nullptr);
    Transform* cam = &camera->transform();
    // The farthest the shaken camera gets from its rest over half a second.
    const auto shakeReach = [&]() {
        // The rest position is taken afresh for each measurement, as the distance is counted from
        // where the camera stands just before the shake.
        const Vec3 rest = cam->localPosition;
        feel.ShakeCamera(0.5f, 0.4f);
        float reach = 0;
        for (int i = 0; i < 30; ++i) {
            world->Step();
            reach = std::max(reach, glm::length(cam->localPosition - rest));
        }
        // Ending the shake and running one frame leaves the camera settled, so the second
        // measurement does not start from a shaken position.
        feel.StopCameraShake();
        world->Step();
        return reach;
    };
    const auto slowest = [&]() {
        feel.SlowMotion(1.0f, 0.2f);
        // Read straight after the call, before a frame runs, so the scale is seen before the
        // window can begin to close.
        const float scale = world->time.timeScale;
        world->Advance(6.0);  // long enough for the window to close at any speed
        return scale;
    };
    SettingsValues v = SettingsOf(*world).values();
    v.reduceMotion = false;
    SettingsOf(*world).Set(v);
    // The full shake is measured first, in the same scene and with the same request, to give the
    // reduced one something to be compared with.
    const float fullReach = shakeReach();
    EXPECT_FLOAT_EQ(slowest(), 0.2f);
    // The slow motion has to be over by now; if it were not, the measurements with reduced motion
    // would run in slowed time.
    EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);

    v.reduceMotion = true;
    SettingsOf(*world).Set(v);
    const float reducedReach = shakeReach();
    // Shows that the camera moved at all. The comparison after it means something only when the
    // full shake is a real one.
    EXPECT_GT(fullReach, 0.05f);
    EXPECT_LT(reducedReach, fullReach * 0.5f);
    // A request for 0.2 takes 0.8 off normal speed, and reduced motion keeps a share of that drop.
    // With a share of 0.25, for example, the scale would be 1 - 0.8 * 0.25 = 0.8.
    EXPECT_FLOAT_EQ(slowest(), 1.0f - 0.8f * GameFeelManager::kReducedMotion);
    EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
}

}  // namespace
}  // namespace vr::game
