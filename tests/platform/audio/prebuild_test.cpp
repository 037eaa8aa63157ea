// Long recipes rendered on a worker at start-up reach the libraries that ask for them intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clips.h"

using namespace vr;

namespace {

// Seeds no other test uses, so the process-wide cache cannot already hold these clips.
const char* const kSounds = R"({
  "long_hum": { "duration": 2.5, "seed": 91731, "loop": true,
                "layers": [ { "wave": "saw", "freq": 110, "lowpass": 900, "tremoloRate": 3, "tremoloDepth": 0.4 } ] },
  "short_tick": { "duration": 0.1, "seed": 91732, "layers": [ { "wave": "square", "freq": 880 } ] }
})";

// The stream closes within its statement, so the file is complete before the prebuild or a library
// opens it.
std::string WriteSounds() {
    auto path = std::filesystem::temp_directory_path() / "vr_prebuild_test_sounds.json";
    std::ofstream(path) << kSounds;
    return path.string();
}

// The prebuild and the library share no object; they meet in the process-wide cache, matched by
// recipe. The 2.5 second clip counts as long and the 0.1 second one doesn't.
TEST(PrebuildTest, LongRecipesRenderInTheBackgroundAndMatchABuildOnTheSpot) {
    const std::string file = WriteSounds();
    // Only the long one is worth a worker; asking again starts nothing new.
    EXPECT_EQ(AudioClips::PrebuildInBackground(file, 2), 1);
    EXPECT_EQ(AudioClips::PrebuildInBackground(file, 2), 0);

    AudioClips library;
    std::vector<std::string> errors;
    ASSERT_TRUE(library.LoadRecipes(file, errors));
    auto hum = library.Get("long_hum");  // waits for the worker if it is still rendering
    ASSERT_TRUE(hum);
    EXPECT_NEAR(hum->length(), 2.5f, 1e-3f);
    // No worker was started for this one, so Get has to build it here.
    ASSERT_TRUE(library.Get("short_tick"));

    // Parsing and building by hand bypasses the caches, which gives an independent clip to hold
    // the worker's result against.
    SoundRecipe recipe;
    ASSERT_TRUE(ParseSoundRecipe("long_hum", nlohmann::json::parse(kSounds)["long_hum"], recipe, errors));
    AudioClip direct;
    std::string error;
    ASSERT_TRUE(BuildSound(recipe, direct, error)) << error;
    EXPECT_EQ(hum->pcm, direct.pcm);
    EXPECT_EQ(hum->sampleRate, direct.sampleRate);
    std::filesystem::remove(file);
}

// With the third argument true only looping recipes are started. A later call without it takes up
// the rest and skips what is already under way, so the three calls return 1, 0 and 1.
TEST(PrebuildTest, LoopsCanGoFirstAndTheOneShotsFollowOnASecondCall) {
    const auto path = std::filesystem::temp_directory_path() / "vr_prebuild_loops_first.json";
    const char* const sounds = R"({
      "pad_loop": { "duration": 2.2, "seed": 91741, "loop": true, "layers": [ { "wave": "triangle", "freq": 220 } ] },
      "long_sweep": { "duration": 2.4, "seed": 91742, "layers": [ { "wave": "sine", "freq": 300, "sweep": 2 } ] }
    })";
    // Both recipes are longer than two seconds, so length doesn't decide between them; only the
    // loop flag does.
    std::ofstream(path) << sounds;
    EXPECT_EQ(AudioClips::PrebuildInBackground(path.string(), 2, true), 1) << "the loop alone";
    EXPECT_EQ(AudioClips::PrebuildInBackground(path.string(), 2, true), 0);
    EXPECT_EQ(AudioClips::PrebuildInBackground(path.string(), 2), 1) << "the one-shot; the loop is under way";

    AudioClips library;
    std::vector<std::string> errors;
    ASSERT_TRUE(library.LoadRecipes(path.string(), errors));
    // Get may have to wait for a worker here. Each clip is then compared with one built on the
    // spot, so a clip that was mixed up or cut off would show.
    for (const char* name : {"pad_loop", "long_sweep"}) {
        SCOPED_TRACE(name);
        auto built = library.Get(name);
        ASSERT_TRUE(built);
        SoundRecipe recipe;
        ASSERT_TRUE(ParseSoundRecipe(name, nlohmann::json::parse(sounds)[name], recipe, errors));
        AudioClip direct;
        std::string error;
        ASSERT_TRUE(BuildSound(recipe, direct, error)) << error;
        EXPECT_EQ(built->pcm, direct.pcm);
    }
    std::filesystem::remove(path);
}

// A file that can't be read gives a count of 0, not an exception, so start-up can go on without
// it.
TEST(PrebuildTest, AnUnreadableFileStartsNothing) {
    EXPECT_EQ(AudioClips::PrebuildInBackground("/nonexistent/sounds.json"), 0);
}

}  // namespace
