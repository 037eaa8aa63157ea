// Two hours at the door with the tools bot, as `--headless --autoplay tools` plays it: whatever the
// game makes along the way (customers, tweens, scheduled calls, routines) it also lets go of, and
// nothing goes wrong enough to be logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/world/game_world.h"
#include "game/player/autoplay_tools.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween_system.h"

namespace vr {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define VR_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VR_SLOW_BUILD 1
#endif
#endif

// A sanitizer build runs several times slower: a shorter span there, the full two hours otherwise.
#ifdef VR_SLOW_BUILD
constexpr int kSamples = 3;
#else
constexpr int kSamples = 12;
#endif
constexpr double kSampleEvery = 600;  // game seconds

struct Sample {
    size_t objects;
    int tweens;
    size_t scheduled;
    size_t routines;
};

TEST(Soak, TwoHoursOfTheToolsBotStayBoundedAndLogNothingAmiss) {
    GameWorld world;  // an in-memory preference store
    SceneManager* scenes = SceneManager::Of(world);
    ASSERT_NE(scenes, nullptr);
    LoadResult loaded = scenes->LoadSceneNow(2);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    auto* bot = world.AddSystem<game::AutoplayTools>();
    const LogLevel printLevel = Log::PrintLevel();
    Log::SetPrintLevel(LogLevel::Off);
    Log::Clear();

    std::vector<Sample> samples;
    for (int i = 0; i < kSamples; ++i) {
        world.Advance(kSampleEvery);
        samples.push_back({world.Objects().size(), TweenSystem::Of(world).ActiveCount(),
                           world.scheduler().PendingCount(), world.routines().Count()});
        const Sample& s = samples.back();
        std::printf("soak: %3d min objects=%zu tweens=%d scheduled=%zu routines=%zu verdicts=%d uses=%d\n",
                    (i + 1) * 10, s.objects, s.tweens, s.scheduled, s.routines, bot->verdicts(), bot->uses());
        for (const LogRecord& r : Log::Records())
            EXPECT_LT(r.level, LogLevel::Warning) << "at " << (i + 1) * 10 << " min: " << r.text;
        Log::Clear();  // info lines would pile up over hours
    }
    Log::SetPrintLevel(printLevel);

    // What the first twenty minutes needed is what the game needs: later samples stay within it
    // with some slack for the moment the sample lands on (a customer more or less in the street).
    const Sample& a = samples[0];
    const Sample& b = samples[1];
    const size_t objects = std::max(a.objects, b.objects);
    const int tweens = std::max(a.tweens, b.tweens);
    const size_t scheduled = std::max(a.scheduled, b.scheduled);
    const size_t routines = std::max(a.routines, b.routines);
    for (size_t i = 2; i < samples.size(); ++i) {
        SCOPED_TRACE("sample at " + std::to_string((i + 1) * 10) + " min");
        EXPECT_LE(samples[i].objects, objects + objects / 4 + 10);
        EXPECT_LE(samples[i].tweens, tweens + tweens / 4 + 10);
        EXPECT_LE(samples[i].scheduled, scheduled + scheduled / 4 + 10);
        EXPECT_LE(samples[i].routines, routines + routines / 4 + 10);
    }
    EXPECT_EQ(bot->stuck(), 0);
    EXPECT_GT(bot->verdicts(), 100 * kSamples / 12) << "the bot played the whole time";
}

}  // namespace
}  // namespace vr
