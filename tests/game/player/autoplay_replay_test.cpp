// The game is deterministic with a player in it: the tools bot picks, uses, throws, punches and
// gives verdicts, and two runs on the same seed agree frame by frame; another seed plays another game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/world/game_world.h"
#include "game/player/autoplay_tools.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene_manager.h"

namespace vr::game {
namespace {

constexpr double kSeconds = 90;  // the table opens at 10 s: a dozen uses and a few verdicts

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // At 1e-4: finer differences are float noise, not behaviour.
    void Value(float v) {
        const long long q = std::llround(static_cast<double>(v) * 1e4);
        Bytes(&q, sizeof q);
    }
};

// Every object depth first from the roots: name, active flag, world position and rotation; and the
// stored progress.
uint64_t HashWorld(const World& world) {
    Hasher hash;
    std::vector<const Transform*> stack;
    for (GameObject* root : world.Roots()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = *t->gameObject();
        hash.Bytes(go.name.data(), go.name.size());
        const char on = go.activeSelf() ? 1 : 0;
        hash.Bytes(&on, 1);
        const Vec3 p = t->position();
        const Quat q = t->rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Value(v);
        for (const Transform* child : t->children()) stack.push_back(child);
    }
    for (int v : {StaticPlayerPrefs::PlayerCurrency(), StaticPlayerPrefs::CurrentTask(),
                  StaticPlayerPrefs::CustomersApproved(), StaticPlayerPrefs::CustomersRejected()})
        hash.Bytes(&v, sizeof v);
    return hash.h;
}

struct Playthrough {
    std::vector<uint64_t> frames;
    int uses = 0;
    int verdicts = 0;
};

Playthrough Play(uint64_t seed, double seconds = kSeconds) {
    Playthrough run;
    GameWorld world(WorldOptions{.seed = seed, .dataDir = ""});
    LoadResult load = SceneManager::Of(world)->LoadSceneNow("Gameplay");
    EXPECT_TRUE(load.ok()) << load.message();
    if (!load.ok()) return run;
    auto* bot = world.AddSystem<AutoplayTools>();
    const int frames = static_cast<int>(seconds / world.time.frameStep);
    run.frames.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        world.Step();
        run.frames.push_back(HashWorld(world));
    }
    run.uses = bot->uses();
    run.verdicts = bot->verdicts();
    return run;
}

// One seed per case, so the three replays run side by side.
class AutoplayReplay : public ::testing::TestWithParam<uint64_t> {};

TEST_P(AutoplayReplay, TheSameSeedPlaysTheSameGameFrameByFrameAndTheNextSeedAnother) {
    const uint64_t seed = GetParam();
    const Playthrough first = Play(seed);
    const Playthrough second = Play(seed);
    ASSERT_FALSE(first.frames.empty());
    ASSERT_EQ(first.frames.size(), second.frames.size());
    EXPECT_GT(first.uses, 5) << "the bot really played";
    EXPECT_GT(first.verdicts, 0);
    for (size_t i = 0; i < first.frames.size(); ++i) {
        ASSERT_EQ(first.frames[i], second.frames[i]) << "the runs part at frame " << i;
    }
    // The first customer differs from one seed to the next within half a minute.
    const Playthrough other = Play(seed + 1, 30);
    ASSERT_FALSE(other.frames.empty());
    EXPECT_NE(other.frames.back(), first.frames[other.frames.size() - 1]) << "a new seed, a new game";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayReplay, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace vr::game
