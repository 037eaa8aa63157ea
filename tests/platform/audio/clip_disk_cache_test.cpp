// Samples read back from the disk are the ones rendered, and only ever for the recipe and build
// that rendered them: anything else (a damaged file, a changed recipe, a new build) renders afresh.
#include "platform/audio/clip_disk_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_clips.h"
#include "platform/audio/sound_recipe.h"

using namespace vr;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder path of its own but doesn't create it. A test can therefore tell
// whether Store made the folder, and a disabled cache can be shown to have left none behind.
class ClipDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart.
        folder_ =
            fs::temp_directory_path() / ("vr_clip_cache_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so the later file
        // counts start from nothing.
        fs::remove_all(folder_);
    }
    void TearDown() override {
        // The disk cache is set for AudioClips as a whole, not for one library. Putting back a
        // disabled one stops the next test from reading or writing in this test's folder.
        AudioClips::UseDiskCache(ClipDiskCache{});
        fs::remove_all(folder_);
    }

    // Renders without going through AudioClips, so neither the process-wide cache nor the disk has
    // a part in the samples. It returns a value, which rules out ASSERT: a recipe that fails is
    // reported and the test goes on with whatever clip is there.
    static AudioClip Rendered(const char* recipeText) {
        SoundRecipe recipe;
        std::vector<std::string> problems;
        EXPECT_TRUE(ParseSoundRecipe("hum", nlohmann::json::parse(recipeText), recipe, problems));
        AudioClip clip;
        std::string error;
        EXPECT_TRUE(BuildSound(recipe, clip, error)) << error;
        return clip;
    }

    // Opened as binary so the bytes come back untouched. A file that can't be opened reads as an
    // empty string.
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next Load looks at it.
    static void WriteAll(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
};

const char* const kHum =
    R"({ "duration": 1.5, "seed": 5, "layers": [ { "wave": "saw", "freq": 110, "lowpass": 700 } ] })";

TEST_F(ClipDiskCacheTest, AStoredClipComesBackSampleForSample) {
    const ClipDiskCache cache(folder_, "build 1");
    const AudioClip clip = Rendered(kHum);
    // The folder doesn't exist yet at this point; a successful Store has to create it.
    ASSERT_TRUE(cache.Store("hum\nrecipe", clip));
    EXPECT_TRUE(fs::exists(cache.FileFor("hum\nrecipe")));

    AudioClip back;
    ASSERT_TRUE(cache.Load("hum\nrecipe", back));
    EXPECT_EQ(back.sampleRate, clip.sampleRate);
    EXPECT_EQ(back.pcm, clip.pcm);
    // Nothing is left aside next to the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
}

// A file answers only when both the key and the build stamp match. Here one of the two is changed
// at a time, and both loads must fail without touching the output clip.
TEST_F(ClipDiskCacheTest, AnotherRecipeOrBuildNeverReadsTheFile) {
    const ClipDiskCache cache(folder_, "build 1");
    ASSERT_TRUE(cache.Store("hum\nrecipe", Rendered(kHum)));
    AudioClip back;
    EXPECT_FALSE(cache.Load("hum\nother recipe", back));
    const ClipDiskCache rebuilt(folder_, "build 2");
    EXPECT_FALSE(rebuilt.Load("hum\nrecipe", back));
    EXPECT_TRUE(back.pcm.empty());

    // The new build's clip takes the old one's place rather than piling up beside it.
    ASSERT_TRUE(rebuilt.Store("hum\nrecipe", Rendered(kHum)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
    EXPECT_TRUE(rebuilt.Load("hum\nrecipe", back));
    // The store above replaced the first build's file, so now the first build is the one refused:
    // the one file serves one build at a time.
    EXPECT_FALSE(cache.Load("hum\nrecipe", back));
}

// Takes the bytes of a good file, spoils them in one way per case and expects Load to refuse the
// result, leaving the clip empty, not half filled.
TEST_F(ClipDiskCacheTest, ADamagedFileIsRefused) {
    const ClipDiskCache cache(folder_, "build 1");
    const std::string key = "hum\nrecipe";
    ASSERT_TRUE(cache.Store(key, Rendered(kHum)));
    const fs::path file = cache.FileFor(key);
    const std::string good = ReadAll(file);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    // The offsets follow the file's layout, so a change of layout must move them. Byte 11 (8 + 3)
    // belongs to the stored key length, and setting it to 0x7f makes that length absurdly large;
    // byte 20 (12 + 8) lies within the key text.
    const Case cases[] = {
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 3); }},
        {"grown", [](std::string b) { return b + "xx"; }},
        {"header only", [](std::string b) { return b.substr(0, 20); }},
        {"empty", [](std::string) { return std::string(); }},
        {"not a clip file", [](std::string b) { return b.replace(0, 1, 1, 'X'); }},
        // Another key's file under this name (two keys sharing a file name).
        {"another key", [](std::string b) { return b.replace(12 + 8, 1, 1, '#'); }},
        {"key length out of range", [](std::string b) { return b.replace(8 + 3, 1, 1, '\x7f'); }},
    };
    for (const Case& c : cases) {
        // Damage starts from the good bytes each time, so the cases don't add up.
        WriteAll(file, c.damage(good));
        AudioClip back;
        EXPECT_FALSE(cache.Load(key, back)) << c.what;
        EXPECT_TRUE(back.pcm.empty()) << c.what;
    }
    // Storing again repairs it.
    ASSERT_TRUE(cache.Store(key, Rendered(kHum)));
    AudioClip back;
    EXPECT_TRUE(cache.Load(key, back));
}

// A cache is off when it has no folder, or when it has a folder but an empty build stamp. In both
// cases Store and Load just return false.
TEST_F(ClipDiskCacheTest, OffOrUnwritableItNeitherWritesNorFails) {
    const AudioClip clip = Rendered(kHum);
    AudioClip back;
    for (const ClipDiskCache& off : {ClipDiskCache(), ClipDiskCache(folder_, "")}) {
        EXPECT_FALSE(off.enabled());
        EXPECT_FALSE(off.Store("k", clip));
        EXPECT_FALSE(off.Load("k", back));
    }
    // The second cache above did name this folder, so this shows that a disabled Store doesn't
    // create it either.
    EXPECT_FALSE(fs::exists(folder_));

    // The folder's place is taken by a file: the store fails and leaves nothing behind.
    WriteAll(folder_, "not a folder");
    // A folder can't be made beneath a regular file, so Store has to report failure and leave that
    // file's contents alone.
    EXPECT_FALSE(ClipDiskCache(folder_ / "clips", "build 1").Store("k", clip));
    EXPECT_EQ(ReadAll(folder_), "not a folder");
    fs::remove(folder_);
}

// An absolute cache home wins; a relative, empty or unset one is ignored in favour of .cache under
// the home folder. Without a home as well the result is an empty path. For example
// "relative/cache" with "/home/p" gives a path under /home/p/.cache.
TEST_F(ClipDiskCacheTest, DefaultFolderFollowsTheCacheHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/cache", "/home/p", "/xdg/cache/velvet-rope/clips"},
        {"relative/cache", "/home/p", "/home/p/.cache/velvet-rope/clips"},
        {"", "/home/p", "/home/p/.cache/velvet-rope/clips"},
        {nullptr, "/home/p", "/home/p/.cache/velvet-rope/clips"},
        {nullptr, nullptr, ""},
        {"relative", "", ""},
    };
    // Null stands for a variable that isn't set. It is swapped for text in the message because a
    // null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(ClipDiskCache::DefaultFolder(c.xdg, c.home), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
}

// The stamp must hold the resolved path of the running program and stay the same between calls, or
// clips stored earlier in a run would no longer match.
TEST_F(ClipDiskCacheTest, BuildStampNamesThisExecutable) {
    const std::string stamp = ClipDiskCache::BuildStamp();
    ASSERT_FALSE(stamp.empty());
    EXPECT_NE(stamp.find(fs::read_symlink("/proc/self/exe").string()), std::string::npos);
    EXPECT_EQ(stamp, ClipDiskCache::BuildStamp());
}

// Seeds no other test uses, so the process-wide clip cache cannot hold these already.
TEST_F(ClipDiskCacheTest, LibrariesReadLongRecipesFromTheDiskAndRenderShortOnes) {
    const char* const longText =
        R"({ "duration": 1.2, "seed": 770131, "layers": [ { "wave": "sine", "freq": 220 } ] })";
    const char* const shortText =
        R"({ "duration": 0.2, "seed": 770132, "layers": [ { "wave": "sine", "freq": 220 } ] })";
    const ClipDiskCache disk(folder_, ClipDiskCache::BuildStamp());
    AudioClips::UseDiskCache(disk);

    // Samples no recipe renders, under the keys of both recipes: only the long one may take them.
    AudioClip planted;
    // A constant value at this length is easy to tell from a rendered sine, so the samples alone
    // show where a clip came from.
    planted.pcm.assign(1000, 1234);
    // The key is made from the clip's name and its parsed recipe. It has to equal the one the
    // library works out for itself, which is why the document below is joined from the same texts.
    const std::string longKey = AudioClips::RecipeKey("long", nlohmann::json::parse(longText));
    const std::string shortKey = AudioClips::RecipeKey("short", nlohmann::json::parse(shortText));
    ASSERT_TRUE(disk.Store(longKey, planted));
    ASSERT_TRUE(disk.Store(shortKey, planted));

    AudioClips library;
    std::vector<std::string> errors;
    ASSERT_TRUE(library.AddRecipes(
        nlohmann::json::parse(std::string("{\"long\":") + longText + ",\"short\":" + shortText + "}"), "test",
        errors));
    auto fromDisk = library.Get("long");
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->pcm, planted.pcm);
    // The planted clip was given no name, so this one was filled in after the load.
    EXPECT_EQ(fromDisk->name, "long");
    auto rendered = library.Get("short");
    ASSERT_TRUE(rendered);
    // The planted file exists under the short recipe's key too, but at 0.2 seconds the recipe is
    // rendered and the file ignored.
    EXPECT_NE(rendered->pcm, planted.pcm);
    EXPECT_NEAR(rendered->length(), 0.2f, 1e-3f);
}

TEST_F(ClipDiskCacheTest, ALongRecipeRenderedOnceIsOnDiskForTheNextRun) {
    const char* const text =
        R"({ "duration": 1.1, "seed": 770133, "layers": [ { "wave": "square", "freq": 330 } ] })";
    const ClipDiskCache disk(folder_, ClipDiskCache::BuildStamp());
    AudioClips::UseDiskCache(disk);
    AudioClips library;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        library.AddRecipes(nlohmann::json::parse(std::string("{\"tone\":") + text + "}"), "test", errors));
    // Get both renders the clip and stores it: the file must be there by the time it returns,
    // since the Load below doesn't wait.
    auto clip = library.Get("tone");
    ASSERT_TRUE(clip);

    AudioClip saved;
    ASSERT_TRUE(disk.Load(AudioClips::RecipeKey("tone", nlohmann::json::parse(text)), saved));
    EXPECT_EQ(saved.pcm, clip->pcm);
}

}  // namespace
